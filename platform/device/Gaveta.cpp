/*
 * Turns a configured command string into raw bytes and sends them to a cash drawer by a route
 * chosen from its model. AbreGaveta takes bytes in the form ComandoGaveta builds, then either
 * queues them as a print job or writes them itself to a serial port it opens for that one command.
 */
#include "platform/device/Gaveta.h"

#include "platform/device/PortaSerial.h"
#include "platform/print/Impressora.h"

namespace plat::device {

const QStringList& NomesModelosGaveta() {
    // Kept in the order of ModeloGaveta, so that an index means the same model in both.
    static const QStringList nomes = {
        QStringLiteral("gavNenhuma"), QStringLiteral("gavSerialMenno"),
        QStringLiteral("gavSerialGerbo"), QStringLiteral("gavImpressoraECF"),
        QStringLiteral("gavImpressoraComum")};
    return nomes;
}

QByteArray ComandoGaveta(const QString& texto) {
    QString comando = texto;
    const int marca = comando.indexOf(QStringLiteral(" | "));
    if (marca >= 0) comando = comando.left(marca);
    QByteArray bytes;
    for (const QString& token : comando.split(u',')) {
        bool ok = false;
        // "#027" gives byte 27; "#300" is out of range and "#x" is no number, so both go out as
        // their own characters. An empty token adds nothing.
        const int valor = token.startsWith(u'#') ? token.mid(1).toInt(&ok) : 0;
        if (ok && valor >= 0 && valor <= 255)
            bytes.append(char(valor));
        else
            bytes.append(token.toLatin1());
    }
    return bytes;
}

void AbreGaveta(ModeloGaveta modelo, const QString& caminho, const QByteArray& comando) {
    switch (modelo) {
        case ModeloGaveta::Nenhuma:
            throw ErroGaveta("Nenhum modelo de gaveta definido");
        case ModeloGaveta::ImpressoraECF:
            throw ErroGaveta("Gaveta ligada a impressora fiscal não é suportada");
        case ModeloGaveta::ImpressoraComum:
            if (caminho.isEmpty()) throw ErroGaveta("Porta da gaveta não definida");
            if (comando.isEmpty()) throw ErroGaveta("Comando da gaveta não definido");
            // In the printer's queue: the pulse never cuts into a receipt on its way.
            try {
                print::entregaNaPorta(caminho, {comando, QStringLiteral("Abertura da gaveta"), {}});
            } catch (const print::ErroImpressao& e) {
                // Callers have one exception type to catch, whichever route the command took.
                throw ErroGaveta(e.what());
            }
            return;
        case ModeloGaveta::SerialMenno:
        case ModeloGaveta::SerialGerbo: {
            if (comando.isEmpty()) throw ErroGaveta("Comando da gaveta não definido");
            QString erro;
            ConfigSerial c;
            c.caminho = caminho;
            c.fluxo = Fluxo::RtsCts;
            auto porta = AbreSerial(c, &erro);
            if (!porta) throw ErroGaveta(erro.toStdString());
            if (porta->write(comando) != comando.size())
                throw ErroGaveta(porta->errorString().toStdString());
            // write only fills Qt's buffer and the port closes when `porta` goes out of scope, so
            // the bytes must leave first. The 2000 ms bound each wait, not the whole command.
            while (porta->bytesToWrite() > 0)
                if (!porta->waitForBytesWritten(2000))
                    throw ErroGaveta(porta->errorString().toStdString());
            return;
        }
    }
}

}  // namespace plat::device
