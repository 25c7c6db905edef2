#pragma once

#include "platform/data/TabelaBanco.h"
#include "platform/data/TabelaMemoria.h"

#include <QString>

// The shared data module: one dataset per table that several windows work on, so that a
// window can leave a dataset positioned on a row for the next one. Every dataset starts
// closed and every post and delete is written and committed at once. The history tables
// (HISTORICO, SERVICO, FATURA, RECARQ, RECFIC, PAGFIC, LOG, ESTFIC, and the movement tables
// DESPLOJA, SANGRIA and DELIFIC) are narrowed: a filter given as conditions runs in SQL, so
// opening them reads nothing. The customers are read by key, one code at a time.
class TTabela {
  public:
    TTabela();
    TTabela(const TTabela&) = delete;
    TTabela& operator=(const TTabela&) = delete;

    // The design statements of the two comanda queries, to restore after a narrower one.
    static const QString SqlTabCabMesa;
    static const QString SqlTabMesa;

    plat::data::Tabela TabProd;
    plat::data::Tabela TabTipos;
    plat::data::Tabela TabForne;
    plat::data::Tabela TabHistorico;
    plat::data::Tabela TabEmpresa;
    plat::data::Tabela Tabsenha;
    plat::data::Tabela TabCompras;
    plat::data::Tabela TabDespesas;
    plat::data::Tabela TabVendedor;
    plat::data::Tabela Tabservico;
    plat::data::Tabela TabTipBaixa;
    plat::data::Tabela TabCliente;
    plat::data::Tabela TabContCaixa;
    plat::data::Tabela TabContData;
    plat::data::Tabela TabFatura;
    plat::data::Tabela TabRecArq;
    plat::data::Tabela TabRecFic;
    plat::data::Tabela TabkitMaster;
    plat::data::Tabela TabKitProd;
    plat::data::Tabela TabCouver;
    plat::data::Tabela TabReceita;
    plat::data::Tabela TabEntregador;
    plat::data::Tabela TabEntrega;
    plat::data::Tabela TabDeliFic;
    plat::data::Tabela TabPagArq;
    plat::data::Tabela TabPagFic;
    plat::data::Tabela TabPedComp;
    plat::data::Tabela TabLog;
    plat::data::Tabela TabEstFic;
    plat::data::Tabela TabReserva;
    plat::data::Tabela TabForma;
    plat::data::Tabela TabTaxaEnt;
    plat::data::Tabela TabSangra;
    plat::data::Tabela TabAcompanha;
    plat::data::Tabela TabAcompMesa;
    plat::data::Tabela TabVales;
    plat::data::Tabela TabPizza;
    plat::data::Tabela TabComplemento;

    plat::data::Consulta TabCabMesa;
    plat::data::Consulta TabMesa;
    plat::data::Consulta Monitor;
    plat::data::Consulta Atualiza;

    plat::data::TabelaMemoria TabBalancete;
    plat::data::TabelaMemoria Impres;
    plat::data::TabelaMemoria CGrupo;

    // Closes every dataset (posting what is being edited), e.g. before the connection changes.
    void FechaTodos();
};

// The module of the process, created on first use.
TTabela& Tabela();

// Which of the two comanda queries a narrowing reloads.
enum class DaComanda { Cabecalho = 1, Itens = 2, Ambos = Cabecalho | Itens };

// Reloads TabCabMesa with the comanda `mesa` only and TabMesa with its items in launch order,
// unfiltered, so that a window can stand on one comanda.
void SoComanda(TTabela& t, const QString& mesa, DaComanda quais = DaComanda::Ambos);
