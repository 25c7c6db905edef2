#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace plat::device {

// Cash drawer models, by their index in the settings.
enum class ModeloGaveta { Nenhuma, SerialMenno, SerialGerbo, ImpressoraECF, ImpressoraComum };
const QStringList& NomesModelosGaveta();

// A drawer that could not be opened; its text is for the user.
class ErroGaveta : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The bytes of a command string: what comes before " | " (the maker's name) is a comma list
// of tokens, "#" and a decimal number standing for that byte and any other token for its own
// characters. "#027,v,#140 | Bematech" is 1B 76 8C.
QByteArray ComandoGaveta(const QString& texto);

// Sends the command to the drawer on `caminho` (a device already resolved from its port
// name): the serial models through the serial port with RTS/CTS handshake, a drawer behind a
// common printer through the printer's port queue, behind what it still prints (a port that fails
// later is offered again as any job of its queue). Throws ErroGaveta.
void AbreGaveta(ModeloGaveta modelo, const QString& caminho, const QByteArray& comando);

}  // namespace plat::device
