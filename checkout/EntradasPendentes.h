#pragma once

#include "checkout/VendasPendentes.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// The store of entries: one file an entry in PastaVendasPendentes(), saved, read, struck off and
// moved aside here. Neither the database nor a printer is reached from it.
namespace pendentes {

// An entry's key among what this program holds: a sale's number, a launch's item key below zero.
qint64 Chave(const VendaPendente& v);

// One entry's file: the entry as saved on its first line, then the place of each output struck
// off since, a line each, appended.
struct Lido {
    QString arquivo;
    VendaPendente venda;  // its outputs still to print
    int saidas = 0;       // as saved
    QSet<int> feitas;
};

// The entries that can be read, in the order they were saved.
QVector<Lido> Entradas();
// Puts in order what the folder holds before it is settled: the older file moved in, what cannot
// be read put aside and told in `avisos`, what holds nothing gone.
void Arruma(QStringList& avisos);
// Saved whole with one wait for the disk, the folder made first; answers the file. Throws
// std::runtime_error when it cannot be.
QString Salva(const VendaPendente& v);
// What a save put aside and could not tell where it ran, taken once.
QStringList TomaAvisos();

// The entries whose outputs are being printed, by key, for their strike-offs, which may come
// from another thread.
void Registra(qint64 chave, const QString& arquivo, int saidas, const QSet<int>& feitas);
bool Ativada(qint64 chave);
void Solta(qint64 chave);
// Output `indice` of the entry being printed is done; the file goes with its last. Throws
// std::runtime_error when the file cannot be written.
void Risca(qint64 chave, int indice);
// The file goes, with no wait for the disk: a removal a crash of the machine loses is settled
// again. Throws as plat::text::gravaArquivo does.
void Apaga(const QString& arquivo);
// The entry being printed goes whole.
void Remove(qint64 chave);

}  // namespace pendentes
