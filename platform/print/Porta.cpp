#include "platform/print/Interno.h"

#include "platform/text/ArquivoLinhas.h"

#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

namespace plat::print {

namespace interno {

namespace {
// How often a port that takes nothing is tried again, and a line asked whether it has sent what
// it holds.
constexpr std::chrono::milliseconds kFatia{20};

QString naoAceitou(const QString& onde, Espera e) {
    return QStringLiteral("Erro de E/S em %1: %2")
        .arg(onde, e == Espera::Fim ? QStringLiteral("impressão interrompida, o programa está "
                                                     "sendo encerrado")
                                    : QStringLiteral("a porta não aceitou os dados a tempo"));
}
}  // namespace

QString erroSistema(const QString& onde) {
    return QStringLiteral("Erro de E/S em %1: %2").arg(onde, text::motivoSistema(errno));
}

namespace {
// The system's pseudo-terminals (the UNIX 98 ones).
bool ehPseudoTerminal(dev_t dispositivo) {
    return major(dispositivo) >= 136 && major(dispositivo) <= 143;
}
}  // namespace

// A file is written as a printer: the system answers poll on it as writable at once, so no
// block waits, unless its file system answers poll itself (as a FUSE one may).
const Modo& modoDe(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) return modoFifo();
    if (::isatty(fd))
        return S_ISCHR(st.st_mode) && ehPseudoTerminal(st.st_rdev) ? modoTerminal() : modoSerial();
    return modoImpressora();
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

// The deadline counts from the last progress of the port, so that a slow printer gets its whole
// job and a stalled one fails `prazo` after it stopped, whatever it took before: until its next
// chunk comes, a printer out of paper right after a receipt looks just like one still printing
// it. What the device still holds once the bytes went in is progress too as it shrinks. Past
// `teto` the job fails however the port keeps taking bytes: one that trickles must not hold its
// queue for hours.
void escreveNoPrazo(int fd, const QByteArray& bytes, const QString& onde,
                    std::chrono::milliseconds prazo, Relogio::time_point teto, Andamento& a) {
    const Modo& modo = modoDe(fd);
    const auto limite = [&] { return std::min(teto, a.ultimo + prazo); };
    const auto falha = [&](Espera e) {
        a.fim = e == Espera::Fim ? Andamento::Fim : Andamento::Prazo;
        const QString porque = e == Espera::Fim ? QString() : modo.motivo(fd);
        a.erro = porque.isEmpty() ? naoAceitou(onde, e)
                                  : QStringLiteral("Erro de E/S em %1: %2").arg(onde, porque);
    };
    a.fim = Andamento::Feito;
    a.erro.clear();
    // A device with no poll of its own is always told writable: once it refused a write after
    // such an answer, it is tried again by the slice instead.
    bool disseQueCabia = false;
    while (a.feitos < bytes.size() && a.erro.isEmpty()) {
        const auto bloco = std::min<qsizetype>(kBloco, bytes.size() - a.feitos);
        const ssize_t n = ::write(fd, bytes.constData() + a.feitos, static_cast<size_t>(bloco));
        if (n > 0) {
            a.feitos += n;
            a.ultimaEscrita = n;
            a.ultimo = Relogio::now();
            disseQueCabia = false;
        } else if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
            // A terminal tells of room only once its queue is all but empty: the write is tried
            // again at every slice.
            const auto ate = limite();
            const Espera e =
                espera(fd, disseQueCabia ? 0 : POLLOUT, std::min(ate, Relogio::now() + kFatia));
            disseQueCabia = e == Espera::Pronta;
            if (e == Espera::Fim || Relogio::now() >= ate) falha(e);
        } else if (errno != EINTR) {
            a.fim = Andamento::Sistema;
            a.erro = erroSistema(onde);
        }
    }
    int antes = std::numeric_limits<int>::max();
    while (a.erro.isEmpty()) {
        const int resta = modo.resta(fd);
        if (resta == 0) break;
        if (resta < 0) {
            // The device failed with the last block in flight, which is lost: a job tried again
            // sends it once more.
            a.feitos -= std::exchange(a.ultimaEscrita, 0);
            errno = EIO;
            a.fim = Andamento::Sistema;
            a.erro = erroSistema(onde);
            break;
        }
        if (resta < antes) a.ultimo = Relogio::now();
        antes = resta;
        const auto ate = limite();
        const Espera e = espera(fd, modo.evento, std::min(ate, Relogio::now() + kFatia));
        if (e == Espera::Fim || (e != Espera::Pronta && Relogio::now() >= ate)) falha(e);
    }
}

void largaEFecha(int fd) {
    modoDe(fd).larga(fd);
    ::close(fd);
}

}  // namespace interno

using namespace interno;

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
// it, counting only the time spent in them. Each line is the device's before the call returns,
// so the close loses nothing.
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

}  // namespace plat::print
