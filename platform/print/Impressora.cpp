#include "platform/print/Impressora.h"

#include "platform/text/ArquivoLinhas.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/Aplicacao.h"
#include "platform/ui/Modal.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include <cups/cups.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace plat::print {

namespace {

namespace ui = plat::ui;

// How often a port that takes nothing is tried again, and a serial line asked whether it has
// sent what it holds.
constexpr std::chrono::milliseconds kFatiaSerial{20};

struct EstadoGravacao {
    bool ligada = false;
    QVector<Fila> filas;
    QString padrao;
    std::vector<Gravacao::Trabalho> trabalhos;
};

EstadoGravacao& gravacao() {
    static EstadoGravacao g;
    return g;
}

// The queue the last job of the run went to: the old platform's current printer.
QString& ultimaFila() {
    static QString f;
    return f;
}

QString erroSistema(const QString& onde) {
    return QStringLiteral("Erro de E/S em %1: %2").arg(onde, text::motivoSistema(errno));
}

// Serial devices must not turn LF into CR LF or wait for modem lines.
void modoBruto(int fd) {
    if (!::isatty(fd)) return;
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return;
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL;
    ::tcsetattr(fd, TCSANOW, &t);
}

// A line that held only control bytes (a pitch or pulse line) leaves no blank behind.
QStringList semControle(const QStringList& linhas) {
    QStringList r;
    for (const QString& l : linhas) {
        const QString limpa = plat::print::semControle(l);
        if (limpa.isEmpty() && !l.isEmpty()) continue;
        r << limpa;
    }
    return r;
}

using Relogio = std::chrono::steady_clock;

enum class Espera { Pronta, Prazo, Fim };

// Until the port is ready for `eventos` (none: only the time), the limit passes or the program is
// asked to end: a printer that takes nothing must not keep SIGTERM waiting.
Espera espera(int fd, short eventos, Relogio::time_point limite) {
    for (;;) {
        if (ui::ProgramaEncerrando()) return Espera::Fim;
        const auto falta =
            std::chrono::ceil<std::chrono::milliseconds>(limite - Relogio::now()).count();
        if (falta <= 0) return Espera::Prazo;
        pollfd p[2] = {{eventos ? fd : -1, eventos, 0}, {ui::AvisoDeFim(), POLLIN, 0}};
        const int n = ::poll(p, 2, int(std::min<long long>(falta, 60000)));
        if (n < 0 && errno != EINTR) return Espera::Pronta;  // the write tells why
        if (p[1].revents & POLLIN) return Espera::Fim;
        if (p[0].revents) return Espera::Pronta;
    }
}

QString naoAceitou(const QString& onde, Espera e) {
    return QStringLiteral("Erro de E/S em %1: %2")
        .arg(onde, e == Espera::Fim ? QStringLiteral("impressão interrompida, o programa está "
                                                     "sendo encerrado")
                                    : QStringLiteral("a porta não aceitou os dados a tempo"));
}

qint64 linhasDe(const QByteArray& bytes) {
    return bytes.count('\n');
}

// What a job of `bytes` in `linhas` lines may add to the deadline: its length at the slowest
// line speed, or its lines at the slowest printing pace, whichever is longer.
std::chrono::milliseconds tempoDoTrabalho(qint64 bytes, qint64 linhas, int bytesPorSegundo,
                                          std::chrono::milliseconds porLinha) {
    return std::max<std::chrono::milliseconds>(
        std::chrono::milliseconds(bytes * 1000 / std::max(1, bytesPorSegundo)), porLinha * linhas);
}

// Writes the bytes to a descriptor opened without blocking; the reason when it could not, else
// empty. The deadline counts from the last byte the port took in this write, so that a slow
// printer gets its whole job and a stalled one fails `prazo` after it stopped, whatever it took
// before: until its next chunk comes, a printer out of paper right after a receipt looks just
// like one still printing it, and the window would wait as long on both. On a serial line a
// queue that shrinks is progress too. Past `teto` the job fails however the port keeps taking
// bytes: one that trickles must not hold the window for hours. What a serial line has not sent
// when it fails is dropped, so that its close does not wait.
QString escreveNoPrazo(int fd, const QByteArray& bytes, const QString& onde,
                       std::chrono::milliseconds prazo, Relogio::time_point teto) {
    auto ultimo = Relogio::now();
    const auto limite = [&] { return std::min(teto, ultimo + prazo); };
    const char* p = bytes.constData();
    qsizetype falta = bytes.size();
    QString erro;
    while (falta > 0 && erro.isEmpty()) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(falta));
        if (n > 0) {
            p += n;
            falta -= n;
            ultimo = Relogio::now();
        } else if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
            // A terminal tells of room only once its queue is all but empty: the write is tried
            // again at every slice.
            const auto ate = limite();
            const Espera e = espera(fd, POLLOUT, std::min(ate, Relogio::now() + kFatiaSerial));
            if (e == Espera::Fim || Relogio::now() >= ate) erro = naoAceitou(onde, e);
        } else if (errno != EINTR) {
            erro = erroSistema(onde);
        }
    }
    int naFila = 0;
    int antes = std::numeric_limits<int>::max();
    while (erro.isEmpty() && ::isatty(fd) && ::ioctl(fd, TIOCOUTQ, &naFila) == 0 && naFila > 0) {
        if (naFila < antes) ultimo = Relogio::now();
        antes = naFila;
        const auto ate = limite();
        const Espera e = espera(fd, 0, std::min(ate, Relogio::now() + kFatiaSerial));
        if (e == Espera::Fim || Relogio::now() >= ate) erro = naoAceitou(onde, e);
    }
    if (!erro.isEmpty() && ::isatty(fd)) ::tcflush(fd, TCOFLUSH);
    return erro;
}

void imprimeBruto(const QString& fila, const Documento& doc) {
    const QByteArray nome = fila.toUtf8();
    const QByteArray titulo = doc.titulo.toUtf8();
    const QByteArray dados = bytesBrutos(doc);
    const int job =
        cupsCreateJob(CUPS_HTTP_DEFAULT, nome.constData(), titulo.constData(), 0, nullptr);
    if (job <= 0)
        throw ErroImpressao(QStringLiteral("Erro ao imprimir em %1: %2")
                                .arg(fila, QString::fromUtf8(cupsLastErrorString()))
                                .toStdString());
    bool ok = cupsStartDocument(CUPS_HTTP_DEFAULT, nome.constData(), job, titulo.constData(),
                                CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE;
    ok = ok && cupsWriteRequestData(CUPS_HTTP_DEFAULT, dados.constData(),
                                    static_cast<size_t>(dados.size())) == HTTP_STATUS_CONTINUE;
    ok = cupsFinishDocument(CUPS_HTTP_DEFAULT, nome.constData()) == IPP_STATUS_OK && ok;
    if (!ok) {
        const QString erro = QString::fromUtf8(cupsLastErrorString());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, nome.constData(), job, 0);
        throw ErroImpressao(
            QStringLiteral("Erro ao imprimir em %1: %2").arg(fila, erro).toStdString());
    }
}

void imprimePintado(const QString& fila, const QStringList& linhas, int tamanhoFonte,
                    const QString& titulo) {
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPrinterName(fila);
    impressora.setDocName(titulo);
    QPainter p;
    if (!p.begin(&impressora))
        throw ErroImpressao(
            QStringLiteral("Erro ao iniciar a impressão em %1").arg(fila).toStdString());
    QFont fonte(QStringLiteral("DejaVu Sans Mono"));
    fonte.setStyleHint(QFont::Monospace);
    fonte.setPointSize(qMax(1, tamanhoFonte));
    p.setFont(fonte);
    const QFontMetrics fm(fonte, &impressora);
    const int altura = fm.lineSpacing();
    const int pagina = impressora.pageLayout().paintRectPixels(impressora.resolution()).height();
    int y = fm.ascent();
    for (const QString& l : linhas) {
        if (y > pagina && y > fm.ascent()) {
            impressora.newPage();
            y = fm.ascent();
        }
        p.drawText(0, y, l);
        y += altura;
    }
    p.end();
}

}  // namespace

QVector<Fila> filas() {
    if (gravacao().ligada) return gravacao().filas;
    QVector<Fila> r;
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < n; ++i) {
        if (dests[i].instance) continue;
        const char* modelo =
            cupsGetOption("printer-make-and-model", dests[i].num_options, dests[i].options);
        r.push_back({QString::fromUtf8(dests[i].name),
                     modelo && std::strcmp(modelo, "Local Raw Printer") == 0});
    }
    cupsFreeDests(n, dests);
    return r;
}

QStringList impressoras() {
    QStringList r;
    for (const Fila& f : filas()) r << f.nome;
    return r;
}

QString impressoraPadrao() {
    if (gravacao().ligada) return gravacao().padrao;
    const char* p = cupsGetDefault2(CUPS_HTTP_DEFAULT);
    if (p) return QString::fromUtf8(p);
    const QStringList todas = impressoras();
    return todas.isEmpty() ? QString() : todas.first();
}

QString escolheFila(const QString& nome) {
    return impressoras().contains(nome) ? nome : impressoraPadrao();
}

QString semControle(const QString& texto) {
    QString limpo;
    limpo.reserve(texto.size());
    for (QChar c : texto)
        if (c == u'\n' || (c.unicode() >= 0x20 && c.unicode() != 0x7F)) limpo += c;
    return limpo;
}

QByteArray bytesBrutos(const Documento& doc) {
    QByteArray r;
    if (!doc.antes.isEmpty()) r += doc.antes + "\r\n";
    for (const QString& l : doc.linhas) r += text::paraCp1252(l) + "\r\n";
    if (!doc.depois.isEmpty()) r += doc.depois + "\r\n";
    return r;
}

void imprime(const QString& fila, const Documento& doc) {
    bool bruta = false;
    bool existe = false;
    for (const Fila& f : filas())
        if (f.nome == fila) {
            bruta = f.bruta;
            existe = true;
        }
    if (!existe)
        throw ErroImpressao(
            QStringLiteral("Nenhuma impressora instalada (%1)").arg(fila).toStdString());

    ultimaFila() = fila;
    if (gravacao().ligada) {
        Gravacao::Trabalho t;
        t.fila = fila;
        t.bruto = bruta;
        t.tamanhoFonte = doc.tamanhoFonte;
        if (bruta)
            t.bytes = bytesBrutos(doc);
        else
            t.linhas = semControle(doc.linhas);
        gravacao().trabalhos.push_back(std::move(t));
        return;
    }
    if (bruta)
        imprimeBruto(fila, doc);
    else
        imprimePintado(fila, semControle(doc.linhas), doc.tamanhoFonte, doc.titulo);
}

QString filaAtual() {
    return ultimaFila().isEmpty() ? impressoraPadrao() : ultimaFila();
}

QString caminhoPorta(const QString& nome, const QString& mapeado) {
    if (!mapeado.trimmed().isEmpty()) return mapeado.trimmed();
    if (nome.contains(u'/')) return nome;
    static const QRegularExpression re(QStringLiteral("^(LPT|COM)([1-9][0-9]*)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(nome.trimmed());
    if (!m.hasMatch()) return nome;
    const int n = m.captured(2).toInt() - 1;
    if (m.captured(1).compare(QStringLiteral("COM"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("/dev/ttyS%1").arg(n);
    const QString usb = QStringLiteral("/dev/usb/lp%1").arg(n);
    const QString paralela = QStringLiteral("/dev/lp%1").arg(n);
    return (!QFile::exists(usb) && QFile::exists(paralela)) ? paralela : usb;
}

void gravaPorta(const QString& caminho, const QByteArray& bytes, std::chrono::milliseconds prazo,
                int bytesPorSegundo, std::chrono::milliseconds porLinha) {
    const auto teto = Relogio::now() + prazo +
                      tempoDoTrabalho(bytes.size(), linhasDe(bytes), bytesPorSegundo, porLinha);
    const QByteArray c = QFile::encodeName(caminho);
    // A device is never created; a plain path (a file standing for the port) may be. Opened
    // without blocking: a FIFO with no reader (ENXIO) is a port that takes nothing.
    const int modo = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK |
                     (caminho.startsWith(QStringLiteral("/dev/")) ? 0 : O_CREAT | O_TRUNC);
    const int fd = ::open(c.constData(), modo, 0600);
    if (fd < 0) throw ErroImpressao(erroSistema(caminho).toStdString());
    modoBruto(fd);
    QString erro = escreveNoPrazo(fd, bytes, caminho, prazo, teto);
    if (::close(fd) != 0 && erro.isEmpty()) erro = erroSistema(caminho);
    if (!erro.isEmpty()) throw ErroImpressao(erro.toStdString());
}

Porta::~Porta() {
    fecha();
}

bool Porta::abre(const QString& caminho) {
    fecha();
    const int fd =
        ::open(QFile::encodeName(caminho).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    modoBruto(fd);
    fd_ = fd;
    caminho_ = caminho;
    enviados_ = 0;
    linhas_ = 0;
    esperado_ = {};
    return true;
}

// The job runs from the opening to the closing, line by line: its bound covers every write of
// it, counting only the time spent in them.
bool Porta::escreve(const QByteArray& bytes, std::chrono::milliseconds prazo, int bytesPorSegundo,
                    std::chrono::milliseconds porLinha) {
    if (fd_ < 0) return false;
    const auto inicio = Relogio::now();
    enviados_ += bytes.size();
    linhas_ += linhasDe(bytes);
    const auto teto =
        inicio + prazo + tempoDoTrabalho(enviados_, linhas_, bytesPorSegundo, porLinha) - esperado_;
    const QString erro = escreveNoPrazo(fd_, bytes, caminho_, prazo, teto);
    esperado_ += Relogio::now() - inicio;
    if (erro.isEmpty()) return true;
    // Past the deadline the port is given up: the job's further lines fail at once.
    fecha();
    return false;
}

void Porta::fecha() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

namespace Gravacao {
void liga(QVector<Fila> filas, const QString& padrao) {
    auto& g = gravacao();
    g.ligada = true;
    g.filas = std::move(filas);
    g.padrao = padrao;
    g.trabalhos.clear();
    ultimaFila().clear();
}
void desliga() {
    gravacao() = EstadoGravacao{};
    ultimaFila().clear();
}
bool ligada() {
    return gravacao().ligada;
}
const std::vector<Trabalho>& trabalhos() {
    return gravacao().trabalhos;
}
void limpa() {
    gravacao().trabalhos.clear();
}
}  // namespace Gravacao

}  // namespace plat::print
