#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <vector>

// Printer queues (CUPS), raw port output and a recording backend for tests.
namespace plat::print {

// A job or a port that could not be opened or written; its text names the device.
class ErroImpressao : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Fila {
    QString nome;
    bool bruta = false;  // no driver: the bytes go through unchanged
};

// The installed queues and the default one (empty when there is none).
QVector<Fila> filas();
QStringList impressoras();
QString impressoraPadrao();
// The queue a name selects: itself when installed, else the default queue.
QString escolheFila(const QString& nome);

// A text job. On a raw queue: `antes` and every line as Windows-1252, each followed by CR LF,
// then `depois` likewise (empty sequences are left out). On a queue with a driver: the lines
// painted in DejaVu Sans Mono at `tamanhoFonte` points, control characters left out, and
// `antes` and `depois` not sent.
struct Documento {
    QStringList linhas;
    int tamanhoFonte = 7;
    QByteArray antes;
    QByteArray depois;
    QString titulo = QStringLiteral("Calvira");
};

// Sends the document to `fila` as named (use escolheFila first). Throws ErroImpressao.
void imprime(const QString& fila, const Documento& doc);
// The queue the last job of the run was sent to, else the default queue.
QString filaAtual();

// The text without its control characters (pitch, drawer pulse), line breaks kept.
QString semControle(const QString& texto);

// The bytes a raw queue or a port receives for the document.
QByteArray bytesBrutos(const Documento& doc);

// Device of a port name: `mapeado` when the installation maps it, a name holding "/" as it
// stands, LPTn as /dev/usb/lp(n-1) (or /dev/lp(n-1) when that exists instead), COMn as
// /dev/ttyS(n-1); any other name is kept as a file name.
QString caminhoPorta(const QString& nome, const QString& mapeado = QString());

// How long a port may take no byte, whatever it took before: a printer out of paper or a serial
// line held by its handshake takes none and does not fail. One that is printing takes bytes again
// sooner: a printer with its buffer full once it has printed its handshake's margin (128 to 272
// bytes, about 3 s at the slowest pace below), a pseudo-terminal once its reader has taken 512,
// 6 s of 40-column lines at 2 lines a second: a shorter wait would tell that printer stopped.
inline constexpr std::chrono::milliseconds kPrazoPorta{7000};
// The slowest printer still used: a 1200-baud line takes 120 bytes a second, and an impact
// printer with its buffer full takes bytes as it prints, 2 lines a second. A job may take `prazo`
// plus the longer of its length at `bytesPorSegundo` and its lines at `porLinha`, however the
// port keeps taking bytes: one that trickles is a failure too.
inline constexpr int kBytesPorSegundoPorta = 100;
inline constexpr std::chrono::milliseconds kTempoPorLinhaPorta{500};

// Opens the device without blocking (a name holding "/" may be a new file, its owner's alone),
// writes the bytes, waits until the device took the last of them as its kind tells (a USB
// printer's driver kills at the close the block still in flight), closes it. Throws
// ErroImpressao with the system's reason (or the printer's: "sem papel", "desligada"), when the
// port has taken no byte for `prazo` or has not taken the whole job within its bound (above), or
// when the program is asked to end meanwhile.
void gravaPorta(const QString& caminho, const QByteArray& bytes,
                std::chrono::milliseconds prazo = kPrazoPorta,
                int bytesPorSegundo = kBytesPorSegundoPorta,
                std::chrono::milliseconds porLinha = kTempoPorLinhaPorta);

// A job for a port's queue.
struct TrabalhoPorta {
    QByteArray bytes;
    QString nome;  // what the offer to try again names
    // On the window's thread, once the device took the last byte (true) or the job was given up
    // (false); never when the program ends first.
    std::function<void(bool impresso)> feito;
};

// Hands the job to the port's queue and returns at once. Each device has one queue, whatever path
// names it (a link, a mapped name), and its jobs go in order, one at a time, written by a thread
// of the queue's own; the window only writes what an idle port takes at once, and an idle port
// that cannot be opened throws ErroImpressao. A port that takes nothing
// for kPrazoPorta, or not the whole job within its bound (as gravaPorta's, counted from when the
// job reaches the port), holds its queue while the offer (defineOferta) is answered on the
// window's thread: "try again" sends what the port has not taken, anything else gives the job up.
void entregaNaPorta(const QString& caminho, TrabalhoPorta trabalho);
// The question asked on the window's thread when a job fails; none gives the job up.
void defineOferta(std::function<bool(const QString& nome, const QString& causa)> oferta);
// Whether every queue is empty and nothing of theirs is waiting for the window's thread.
bool filasOciosas();
// The program's end: what is being written stops at once, what is queued is dropped without a
// word (its `feito` never runs) and what came out is told. Waits only for the queues' threads,
// which stop within a moment.
void encerraFilas();

// An open device for raw writes, held exclusively.
class Porta {
  public:
    Porta() = default;
    ~Porta();
    Porta(const Porta&) = delete;
    Porta& operator=(const Porta&) = delete;

    // Opens an existing device for reading and writing; false when it cannot be had.
    bool abre(const QString& caminho);
    // Writes unbuffered and waits until the device took the bytes; false when the system
    // refuses the write, the port has taken no byte for `prazo`, or the writes since it was
    // opened have waited longer than the bound of what they were given, as gravaPorta's (the
    // port is then closed).
    bool escreve(const QByteArray& bytes, std::chrono::milliseconds prazo = kPrazoPorta,
                 int bytesPorSegundo = kBytesPorSegundoPorta,
                 std::chrono::milliseconds porLinha = kTempoPorLinhaPorta);
    void fecha();
    bool aberta() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
    QString caminho_;
    // The job so far: what it was given and how long its writes waited.
    qint64 enviados_ = 0;
    qint64 linhas_ = 0;
    std::chrono::steady_clock::duration esperado_{};
};

// While on, queues come from the given list and jobs are recorded instead of reaching CUPS.
namespace Gravacao {
struct Trabalho {
    QString fila;
    bool bruto = false;
    QByteArray bytes;    // raw jobs
    QStringList linhas;  // painted jobs, as painted
    int tamanhoFonte = 0;
};
void liga(QVector<Fila> filas, const QString& padrao);
void desliga();
bool ligada();
const std::vector<Trabalho>& trabalhos();
void limpa();
}  // namespace Gravacao

}  // namespace plat::print
