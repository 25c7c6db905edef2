#pragma once

#include "platform/print/Impressora.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <vector>

// Shared by the pieces of the print layer; callers use Impressora.h.
namespace plat::print::interno {

using Relogio = std::chrono::steady_clock;

// The recording backend, which the CUPS queues defer to while it is on.
struct EstadoGravacao {
    bool ligada = false;
    QVector<Fila> filas;
    QString padrao;
    std::vector<Gravacao::Trabalho> trabalhos;
};
EstadoGravacao& gravacao();
// The queue the last job of the run went to: the old platform's current printer.
QString& ultimaFila();

// Set by the queues' end; every wait on a port stops at it.
extern std::atomic<bool> parando;
int avisoParada();

enum class Espera { Pronta, Prazo, Fim };
// Until the port is ready for `eventos` (none: only the time), the limit passes or the program
// is asked to end.
Espera espera(int fd, short eventos, Relogio::time_point limite);

// How one kind of device is written after the bytes went in: what it still holds of them, what
// tells that it took more, why one that takes nothing stopped, and what a job given up leaves.
struct Modo {
    // What the device holds that has not reached the printer: 0 once it took the last byte, -1
    // when the device failed.
    int (*resta)(int fd);
    // The poll event that tells of progress; 0: looked at again each slice.
    short evento;
    // Why a device that took nothing stopped, in the program's words; empty when it cannot say.
    QString (*motivo)(int fd);
    // Before the close of a job given up.
    void (*larga)(int fd);
};
// The kinds: a FIFO and a pseudo-terminal keep what they took; a serial line drains by its
// output queue; any other device (a USB or parallel printer) and a file by poll.
const Modo& modoFifo();
const Modo& modoTerminal();
const Modo& modoSerial();
const Modo& modoImpressora();
const Modo& modoDe(int fd);
// Serial devices must not turn LF into CR LF or wait for modem lines.
void modoBruto(int fd);
// The word for a printer's status byte (LPGETSTATUS): "sem papel", "desligada", or empty.
QString motivoDoEstado(int estado);

QString erroSistema(const QString& onde);

// How a write ended, and where it stands: a job cut at its deadline goes on from `feitos`.
struct Andamento {
    qsizetype feitos = 0;
    qsizetype ultimaEscrita = 0;                  // of `feitos`, what the last write handed over
    Relogio::time_point ultimo = Relogio::now();  // the port's last byte, or the wait's start
    enum { Feito, Prazo, Fim, Sistema } fim = Feito;
    QString erro;
};

// One write hands the device at most this much: at an impact printer's 80 bytes a second a USB
// printer's driver completes such a block in 1.6 s, so a printer printing behind a full buffer
// shows progress well within the silence bound, while a fast one still takes a receipt in a
// few dozen writes.
inline constexpr qsizetype kBloco = 128;

// Opens the port without blocking; -1 with errno when it cannot.
int abrePorta(const QString& caminho, bool continua);
// Writes the bytes from `a.feitos` in blocks and waits until the device took the last one,
// within the deadline (from the last progress, at most `teto`).
void escreveNoPrazo(int fd, const QByteArray& bytes, const QString& onde,
                    std::chrono::milliseconds prazo, Relogio::time_point teto, Andamento& a);
// What a job given up leaves on the device is dropped, then the port closed.
void largaEFecha(int fd);

qint64 linhasDe(const QByteArray& bytes);
std::chrono::milliseconds tempoDoTrabalho(qint64 bytes, qint64 linhas, int bytesPorSegundo,
                                          std::chrono::milliseconds porLinha);

}  // namespace plat::print::interno
