#include "platform/print/Impressora.h"

#include "platform/text/ArquivoLinhas.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/Aplicacao.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Modal.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QThread>

#include <cups/cups.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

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

// Written by the queues' end, read by their threads' waits.
int& avisoParada() {
    static int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return fd;
}
std::atomic<bool> parando{false};

enum class Espera { Pronta, Prazo, Fim };

// Until the port is ready for `eventos` (none: only the time), the limit passes or the program is
// asked to end: a printer that takes nothing must not keep SIGTERM waiting.
Espera espera(int fd, short eventos, Relogio::time_point limite) {
    const bool janela = qApp && QThread::currentThread() == qApp->thread();
    for (;;) {
        if ((janela && ui::ProgramaEncerrando()) || parando) return Espera::Fim;
        const auto falta =
            std::chrono::ceil<std::chrono::milliseconds>(limite - Relogio::now()).count();
        if (falta <= 0) return Espera::Prazo;
        pollfd p[3] = {{eventos ? fd : -1, eventos, 0},
                       {ui::AvisoDeFim(), POLLIN, 0},
                       {avisoParada(), POLLIN, 0}};
        const int n = ::poll(p, 3, int(std::min<long long>(falta, 60000)));
        if (n < 0 && errno != EINTR) return Espera::Pronta;  // the write tells why
        if ((p[1].revents | p[2].revents) & POLLIN) return Espera::Fim;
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

// How a write ended, and where it stands: a job cut at its deadline goes on from `feitos`.
struct Andamento {
    qsizetype feitos = 0;
    Relogio::time_point ultimo = Relogio::now();  // the port's last byte, or the wait's start
    enum { Feito, Prazo, Fim, Sistema } fim = Feito;
    QString erro;
};

// Writes the bytes from `a.feitos` to a descriptor opened without blocking. The deadline counts
// from the last byte the port took, so that a slow printer gets its whole job and a stalled one
// fails `prazo` after it stopped, whatever it took before: until its next chunk comes, a printer
// out of paper right after a receipt looks just like one still printing it. On a serial line a
// queue that shrinks is progress too. Past `teto` the job fails however the port keeps taking
// bytes: one that trickles must not hold its queue for hours.
void escreveNoPrazo(int fd, const QByteArray& bytes, const QString& onde,
                    std::chrono::milliseconds prazo, Relogio::time_point teto, Andamento& a) {
    const auto limite = [&] { return std::min(teto, a.ultimo + prazo); };
    const auto falha = [&](Espera e) {
        a.fim = e == Espera::Fim ? Andamento::Fim : Andamento::Prazo;
        a.erro = naoAceitou(onde, e);
    };
    a.fim = Andamento::Feito;
    a.erro.clear();
    while (a.feitos < bytes.size() && a.erro.isEmpty()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + a.feitos, static_cast<size_t>(bytes.size() - a.feitos));
        if (n > 0) {
            a.feitos += n;
            a.ultimo = Relogio::now();
        } else if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
            // A terminal tells of room only once its queue is all but empty: the write is tried
            // again at every slice.
            const auto ate = limite();
            const Espera e = espera(fd, POLLOUT, std::min(ate, Relogio::now() + kFatiaSerial));
            if (e == Espera::Fim || Relogio::now() >= ate) falha(e);
        } else if (errno != EINTR) {
            a.fim = Andamento::Sistema;
            a.erro = erroSistema(onde);
        }
    }
    int naFila = 0;
    int antes = std::numeric_limits<int>::max();
    while (a.erro.isEmpty() && ::isatty(fd) && ::ioctl(fd, TIOCOUTQ, &naFila) == 0 && naFila > 0) {
        if (naFila < antes) a.ultimo = Relogio::now();
        antes = naFila;
        const auto ate = limite();
        const Espera e = espera(fd, 0, std::min(ate, Relogio::now() + kFatiaSerial));
        if (e == Espera::Fim || Relogio::now() >= ate) falha(e);
    }
}

// What a serial line has not sent of a job given up is dropped, so that its close does not wait.
// Only a line that tells of it: a pseudo-terminal would drop what its reader has not read of the
// jobs before.
void largaEFecha(int fd) {
    int naFila = 0;
    if (::isatty(fd) && ::ioctl(fd, TIOCOUTQ, &naFila) == 0 && naFila > 0) ::tcflush(fd, TCOFLUSH);
    ::close(fd);
}

// A device is never created; a plain path (a file standing for the port) may be, and a job
// resumed on it goes on after what it took. Opened without blocking: a FIFO with no reader
// (ENXIO) is a port that takes nothing.
int abrePorta(const QString& caminho, bool continua) {
    const bool dispositivo = caminho.startsWith(QStringLiteral("/dev/"));
    const int modo = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK |
                     (dispositivo ? 0 : O_CREAT | (continua ? O_APPEND : O_TRUNC));
    const int fd = ::open(QFile::encodeName(caminho).constData(), modo, 0600);
    if (fd >= 0) modoBruto(fd);
    return fd;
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
    const int fd = abrePorta(caminho, false);
    if (fd < 0) throw ErroImpressao(erroSistema(caminho).toStdString());
    Andamento a;
    escreveNoPrazo(fd, bytes, caminho, prazo, teto, a);
    if (!a.erro.isEmpty()) {
        largaEFecha(fd);
        throw ErroImpressao(a.erro.toStdString());
    }
    if (::close(fd) != 0) throw ErroImpressao(erroSistema(caminho).toStdString());
}

namespace {

// One port's queue. Its thread takes the jobs in order and runs while there is one; the job in
// hand is `atual`, with the descriptor the window's first try left open.
struct FilaDaPorta {
    QString caminho;
    std::mutex trava;
    std::condition_variable aviso;
    std::deque<TrabalhoPorta> fila;
    bool ativa = false;
    struct Atual {
        TrabalhoPorta trabalho;
        int fd = -1;
        Andamento andamento;
    };
    std::optional<Atual> atual;
    enum class Resposta { Nenhuma, DeNovo, Desiste, Fim } resposta = Resposta::Nenhuma;
};

struct Filas {
    std::mutex trava;
    std::condition_variable aviso;  // a queue's thread ended
    std::map<QString, std::shared_ptr<FilaDaPorta>> porCaminho;
    int ativas = 0;
    std::function<bool(const QString&, const QString&)> oferta;
    // What the window's thread must still run: told in order, and at the end whatever is left.
    std::deque<std::function<void()>> entregas;
};

Filas& filas_() {
    static Filas f;
    return f;
}

void drenaEntregas() {
    Filas& f = filas_();
    for (;;) {
        std::function<void()> e;
        {
            std::lock_guard<std::mutex> g(f.trava);
            if (f.entregas.empty()) return;
            e = std::move(f.entregas.front());
            f.entregas.pop_front();
        }
        ui::Guarda(e);
    }
}

void naJanela(std::function<void()> e) {
    {
        std::lock_guard<std::mutex> g(filas_().trava);
        filas_().entregas.push_back(std::move(e));
    }
    QMetaObject::invokeMethod(qApp, &drenaEntregas, Qt::QueuedConnection);
}

void conclui(const TrabalhoPorta& t, bool impresso) {
    if (t.feito) naJanela([feito = t.feito, impresso] { feito(impresso); });
}

// Asks on the window's thread and waits for the answer, or for the end. A box the end closes
// answers nothing: the job stays for the next start.
FilaDaPorta::Resposta pergunta(FilaDaPorta& q, const QString& nome, const QString& causa) {
    {
        std::lock_guard<std::mutex> g(q.trava);
        q.resposta = FilaDaPorta::Resposta::Nenhuma;
    }
    QMetaObject::invokeMethod(
        qApp,
        [&q, nome, causa] {
            Filas& fs = filas_();
            std::function<bool(const QString&, const QString&)> oferta;
            {
                std::lock_guard<std::mutex> g(fs.trava);
                oferta = fs.oferta;
            }
            bool deNovo = false;
            if (oferta && !parando) ui::Guarda([&] { deNovo = oferta(nome, causa); });
            const auto r = parando || ui::ProgramaEncerrando() ? FilaDaPorta::Resposta::Fim
                           : deNovo                            ? FilaDaPorta::Resposta::DeNovo
                                                               : FilaDaPorta::Resposta::Desiste;
            std::lock_guard<std::mutex> g(q.trava);
            q.resposta = r;
            q.aviso.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> g(q.trava);
    q.aviso.wait(g, [&] { return q.resposta != FilaDaPorta::Resposta::Nenhuma || parando; });
    return parando ? FilaDaPorta::Resposta::Fim : q.resposta;
}

// The job in hand, to its end: written whole, given up, or cut by the program's end.
void escreveTrabalho(FilaDaPorta& q, FilaDaPorta::Atual& a) {
    const QByteArray& bytes = a.trabalho.bytes;
    for (;;) {
        const auto resto = bytes.size() - a.andamento.feitos;
        const auto teto = Relogio::now() + kPrazoPorta +
                          tempoDoTrabalho(resto, linhasDe(bytes.mid(a.andamento.feitos)),
                                          kBytesPorSegundoPorta, kTempoPorLinhaPorta);
        a.andamento.ultimo = Relogio::now();
        if (a.fd < 0) a.fd = abrePorta(q.caminho, a.andamento.feitos > 0);
        if (a.fd < 0) {
            a.andamento.fim = Andamento::Sistema;
            a.andamento.erro = erroSistema(q.caminho);
        } else {
            escreveNoPrazo(a.fd, bytes, q.caminho, kPrazoPorta, teto, a.andamento);
        }
        if (a.andamento.fim == Andamento::Feito) {
            const bool fechou = ::close(a.fd) == 0;
            a.fd = -1;
            if (fechou) return conclui(a.trabalho, true);
            a.andamento.fim = Andamento::Sistema;
            a.andamento.erro = erroSistema(q.caminho);
        }
        const auto r = a.andamento.fim == Andamento::Fim
                           ? FilaDaPorta::Resposta::Fim
                           : pergunta(q, a.trabalho.nome, a.andamento.erro);
        // A port that refused a write is opened again for what it has not taken; one that was
        // only slow keeps what it holds.
        if (r == FilaDaPorta::Resposta::DeNovo && a.andamento.fim == Andamento::Sistema &&
            a.fd >= 0) {
            ::close(a.fd);
            a.fd = -1;
        }
        if (r == FilaDaPorta::Resposta::DeNovo) continue;
        if (a.fd >= 0) largaEFecha(a.fd);
        a.fd = -1;
        if (r == FilaDaPorta::Resposta::Desiste) conclui(a.trabalho, false);
        return;
    }
}

void trabalha(std::shared_ptr<FilaDaPorta> q) {
    for (;;) {
        FilaDaPorta::Atual a;
        {
            std::lock_guard<std::mutex> g(q->trava);
            if (q->atual) {
                a = std::move(*q->atual);
                q->atual.reset();
            } else if (!q->fila.empty() && !parando) {
                a.trabalho = std::move(q->fila.front());
                q->fila.pop_front();
            } else {
                if (parando) q->fila.clear();
                q->ativa = false;
                break;
            }
        }
        escreveTrabalho(*q, a);
    }
    Filas& f = filas_();
    std::lock_guard<std::mutex> g(f.trava);
    --f.ativas;
    f.aviso.notify_all();
}

}  // namespace

void entregaNaPorta(const QString& caminho, TrabalhoPorta trabalho) {
    Filas& f = filas_();
    std::shared_ptr<FilaDaPorta> q;
    {
        std::lock_guard<std::mutex> g(f.trava);
        auto& p = f.porCaminho[caminho];
        if (!p) {
            p = std::make_shared<FilaDaPorta>();
            p->caminho = caminho;
        }
        q = p;
    }
    std::unique_lock<std::mutex> g(q->trava);
    if (q->ativa) {
        q->fila.push_back(std::move(trabalho));
        return;
    }
    // An idle port takes what it can at once, without a wait; a port that is not there is told
    // to the caller at once.
    FilaDaPorta::Atual a;
    a.fd = abrePorta(caminho, false);
    if (a.fd < 0) throw ErroImpressao(erroSistema(caminho).toStdString());
    a.trabalho = std::move(trabalho);
    const QByteArray& bytes = a.trabalho.bytes;
    while (a.andamento.feitos < bytes.size()) {
        const ssize_t n = ::write(a.fd, bytes.constData() + a.andamento.feitos,
                                  static_cast<size_t>(bytes.size() - a.andamento.feitos));
        if (n > 0)
            a.andamento.feitos += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;  // full, or refused: the queue's thread tells which
    }
    int naFila = 0;
    const bool esvaziou = !::isatty(a.fd) || (::ioctl(a.fd, TIOCOUTQ, &naFila) == 0 && naFila == 0);
    if (a.andamento.feitos == bytes.size() && esvaziou) {
        const int fd = a.fd;
        g.unlock();
        if (::close(fd) != 0) throw ErroImpressao(erroSistema(caminho).toStdString());
        if (a.trabalho.feito) a.trabalho.feito(true);
        return;
    }
    q->atual = std::move(a);
    q->ativa = true;
    {
        std::lock_guard<std::mutex> gf(f.trava);
        ++f.ativas;
    }
    std::thread(trabalha, q).detach();
}

void defineOferta(std::function<bool(const QString& nome, const QString& causa)> oferta) {
    std::lock_guard<std::mutex> g(filas_().trava);
    filas_().oferta = std::move(oferta);
}

bool filasOciosas() {
    Filas& f = filas_();
    std::lock_guard<std::mutex> g(f.trava);
    return f.ativas == 0 && f.entregas.empty();
}

void encerraFilas() {
    Filas& f = filas_();
    parando = true;
    const uint64_t um = 1;
    [[maybe_unused]] const auto n = ::write(avisoParada(), &um, sizeof um);
    {
        std::lock_guard<std::mutex> g(f.trava);
        for (auto& [caminho, q] : f.porCaminho) {
            std::lock_guard<std::mutex> gq(q->trava);
            q->aviso.notify_all();
        }
    }
    {
        // Each thread stops within a slice of its wait; the bound only guards against a system
        // call that does not return.
        std::unique_lock<std::mutex> g(f.trava);
        f.aviso.wait_for(g, std::chrono::seconds(2), [&] { return f.ativas == 0; });
    }
    drenaEntregas();
    uint64_t lido = 0;
    [[maybe_unused]] const auto m = ::read(avisoParada(), &lido, sizeof lido);
    std::lock_guard<std::mutex> g(f.trava);
    if (f.ativas == 0) parando = false;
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
    Andamento a;
    escreveNoPrazo(fd_, bytes, caminho_, prazo, teto, a);
    esperado_ += Relogio::now() - inicio;
    if (a.erro.isEmpty()) return true;
    // Past the deadline the port is given up: the job's further lines fail at once.
    largaEFecha(fd_);
    fd_ = -1;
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
