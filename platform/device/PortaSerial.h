#pragma once

#include <QSerialPort>
#include <QString>

#include <memory>

namespace plat::device {

enum class Fluxo { Nenhum, XonXoff, RtsCts, DtrDsr };

// How a serial device (cash drawer, scale) is opened. `caminho` is the device path already
// resolved from the installation's port name.
struct ConfigSerial {
    QString caminho;
    int baud = 9600;
    int dados = 8;
    QSerialPort::Parity paridade = QSerialPort::NoParity;
    QSerialPort::StopBits parada = QSerialPort::OneStop;
    Fluxo fluxo = Fluxo::Nenhum;
};

// Stop bits by their usual names "s1", "s1,5", "s2". Linux has no 1.5 stop bits: it opens
// with two, which a device sending 1.5 reads alike.
QSerialPort::StopBits BitsDeParada(const QString& nome);

// Opens the port for reading and writing. DTR/DSR has no hardware flow control in the
// driver: the port opens without it and DTR is raised. Answers null and sets `erro` when
// the device does not exist or cannot be opened.
std::unique_ptr<QSerialPort> AbreSerial(const ConfigSerial& c, QString* erro = nullptr);

}  // namespace plat::device
