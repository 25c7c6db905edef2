/*
 * Opens and configures a serial port from a ConfigSerial, and reads stop-bit names. The path is
 * checked first, then the port is opened, and only then are speed, framing and flow control set.
 * The caller owns the open port, which closes when the pointer is released.
 */
#include "platform/device/PortaSerial.h"

#include <QFileInfo>

namespace plat::device {

QSerialPort::StopBits BitsDeParada(const QString& nome) {
    // Case and outer spaces do not matter; a name not listed here, an empty one included, means
    // one stop bit.
    const QString n = nome.trimmed().toLower();
    if (n == QStringLiteral("s2") || n == QStringLiteral("s1,5") || n == QStringLiteral("s1.5"))
        return QSerialPort::TwoStop;
    return QSerialPort::OneStop;
}

std::unique_ptr<QSerialPort> AbreSerial(const ConfigSerial& c, QString* erro) {
    // A port name that is not an existing device would be created as a plain file.
    if (!QFileInfo(c.caminho).exists() || QFileInfo(c.caminho).isFile()) {
        if (erro) *erro = QStringLiteral("Porta não encontrada: %1").arg(c.caminho);
        return nullptr;
    }
    auto p = std::make_unique<QSerialPort>();
    p->setPortName(c.caminho);
    if (!p->open(QIODevice::ReadWrite)) {
        if (erro) *erro = p->errorString();
        return nullptr;
    }
    p->setBaudRate(c.baud);
    // Qt's values are the bit counts themselves, 5 to 8.
    p->setDataBits(static_cast<QSerialPort::DataBits>(c.dados));
    p->setParity(c.paridade);
    p->setStopBits(c.parada);
    switch (c.fluxo) {
        case Fluxo::XonXoff:
            p->setFlowControl(QSerialPort::SoftwareControl);
            break;
        case Fluxo::RtsCts:
            p->setFlowControl(QSerialPort::HardwareControl);
            break;
        case Fluxo::DtrDsr:
            p->setFlowControl(QSerialPort::NoFlowControl);
            // DTR can be set only on an open port.
            p->setDataTerminalReady(true);
            break;
        case Fluxo::Nenhum:
            p->setFlowControl(QSerialPort::NoFlowControl);
            break;
    }
    return p;
}

}  // namespace plat::device
