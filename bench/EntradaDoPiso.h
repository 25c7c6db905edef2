#pragma once

#include "checkout/VendasPendentes.h"
#include "platform/text/ArquivoLinhas.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// The durable save a sale makes of what it must still print, for a floor to count beside the
// statements it runs alone: a file of an entry's size saved before the commit and removed after
// it, in the entries' own folder.
class EntradaDoPiso {
  public:
    EntradaDoPiso()
        : arquivo_(PastaVendasPendentes() + QStringLiteral("/piso.json")), dados_(2048, 'x') {
        plat::text::criaPastaPrivada(PastaVendasPendentes());
    }
    void antesDoCommit() const {
        plat::text::gravaArquivo(arquivo_, dados_, plat::text::Pasta::Existente);
    }
    void depoisDoCommit() const { QFile::remove(arquivo_); }

  private:
    QString arquivo_;
    QByteArray dados_;
};
