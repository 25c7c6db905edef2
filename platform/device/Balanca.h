#pragma once

#include "platform/device/PortaSerial.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

namespace plat::device {

// Scale models, in the order the settings file stores them.
enum class ModeloBalanca {
    Nenhuma,
    Filizola,
    Toledo,
    Toledo2180,
    Urano,
    LucasTec,
    Magna,
    Digitron,
    Magellan,
    UranoPOP,
    Lider
};

// How one model talks: every model here asks with one byte and answers STX, the weight as
// digits (a sign allowed), ETX. What differs is the request and where the decimal point is.
struct ProtocoloBalanca {
    char pedido = 0x05;  // ENQ
    int casas = 3;       // decimals of the digits
};
// Null for "Nenhuma" and for an index out of the table.
const ProtocoloBalanca* Protocolo(ModeloBalanca m);

// The weight in kg of one reply, or none: no STX/ETX frame, unstable, overload or any other
// non-digit reply is no weight.
std::optional<double> InterpretaPeso(const QByteArray& resposta, const ProtocoloBalanca& p);

// A serial scale. Reads never wait on the caller's thread: a request is sent and the reply
// arrives as the signal `peso`; a silent or garbled scale sends nothing.
class Balanca : public QObject {
    Q_OBJECT
  public:
    explicit Balanca(QObject* pai = nullptr);
    ~Balanca() override;

    void configura(ModeloBalanca modelo, const ConfigSerial& serial);
    // Opens the port; false (with `erro`) when the model is none or the port does not open.
    bool ativa(QString* erro = nullptr);
    void desativa();
    bool ativo() const { return porta_ != nullptr; }
    // One request; the reply is awaited for `tempoMs` at most.
    void lePeso(int tempoMs);
    // While on, the scale is asked again after each reply or time-out.
    void defineMonitorar(bool monitorar);
    bool monitorando() const { return monitorar_; }

  signals:
    void peso(double kg);

  private:
    void pede();
    void chegou();
    void expirou();

    ModeloBalanca modelo_ = ModeloBalanca::Nenhuma;
    ConfigSerial serial_;
    std::unique_ptr<QSerialPort> porta_;
    QByteArray recebido_;
    QTimer espera_;   // reply time-out
    QTimer proxima_;  // monitoring interval
    int tempoMs_ = 500;
    bool monitorar_ = false;
    bool aguardando_ = false;
};

}  // namespace plat::device
