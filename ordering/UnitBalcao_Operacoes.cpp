/*
 * Runs the table operations that check rights by themselves, and refreshes the screen after them.
 * Executa hands a command name to ExecutaOperacao, which asks for a supervisor where needed, opens
 * the window with the current table filled in and then updates the lists. The prompt's answer
 * travels through the shared globals DireitosAutorizador, NomeAutorizador and MasterAutorizador,
 * so they have to be reset before each prompt and read right after it. Deleting an item follows
 * the same pattern from its own button.
 */
#include "ordering/UnitBalcao.h"

#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/OpcoesVenda.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "ordering/OperacoesMesa.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Mensagem.h"

#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// The operations of the bottom row and of the menu that ask their own rights: each runs at
// once when its bit of OpcoesSemSenha is set, else after a supervisor prompt whose answering
// user holds the right the operation needs.

namespace {

// Masks within OpcoesSemSenha: with the value 4, moving products skips the prompt but changing
// tables still asks; with 12, neither asks.
constexpr int SemSenhaTransferirProduto = 4;
constexpr int SemSenhaTrocaMesa = 8;

bool Tem(int palavra, int bit) {
    return TestaBit(palavra, bit) == QStringLiteral("S");
}

// What a prompt leaves behind starts blank, so a refused prompt never counts an earlier one.
void ZeraAutorizacao(bool master) {
    DireitosAutorizador = 0;
    NomeAutorizador.clear();
    // When master is false the earlier MasterAutorizador stays, so a caller that goes on to read
    // it must pass true.
    if (master) MasterAutorizador = QStringLiteral("N");
}

void Pergunta(bool master) {
    ZeraAutorizacao(master);
    PedeAutorizacao();
}

}  // namespace

// Returns false only for a command it does not know. A refusal returns true as well; otherwise
// Executa would carry on and treat the row under its table rule, which for most of these is Livre.
bool TFormBalcao::ExecutaOperacao(const QString& classe) {
    TTabela& t = Tabela();
    if (classe == QStringLiteral(":limpaComandas")) {
        LimpaComandasInvalidas();
    } else if (classe == QStringLiteral(":excluirErros")) {
        Pergunta(false);
        if (!Tem(DireitosAutorizador, DireitoAbrirCaixa)) return true;
        ::LimpaComandasInvalidas(Logon());
        // Closed after the clean-up has run on the connection. Later readers must allow for a
        // closed set, as BtExcluiItemClick does with ativo().
        t.TabCabMesa.fecha();
        t.TabMesa.fecha();
        plat::ui::ShowMessage(QStringLiteral(" Mesas Excluidas  "));
        BitBtn24Click();
    } else if (classe == QStringLiteral("TFormExcCom")) {
        // Always asked: the company bit that would spare the prompt is not read.
        Pergunta(false);
        if (!Tem(DireitosAutorizador, DireitoCancelaComanda)) {
            plat::ui::ShowMessage(QStringLiteral("       Acesso não autorizado         "));
            return true;
        }
        // Both are copied before the window opens, because Edit1 is cleared once it returns.
        const QString mesa = Edit1->text(), garcom = Edit2->text();
        Janelas::Abre(classe, [&](QWidget& w) {
            if (auto* e = w.findChild<QLineEdit*>(QStringLiteral("Edit2"))) e->setText(mesa);
            if (auto* l = w.findChild<QLabel*>(QStringLiteral("Label6"))) l->setText(garcom);
        });
        Edit1->clear();
        BitBtn24Click();
        AtuaMesaClick();
    } else if (classe == QStringLiteral("TFormMudMes") ||
               classe == QStringLiteral("TFormMudaMesa")) {
        const int bit =
            classe == QStringLiteral("TFormMudMes") ? SemSenhaTransferirProduto : SemSenhaTrocaMesa;
        bool pode = Tem(OpcoesSemSenha, bit);
        if (!pode) {
            // Asked only when the option bit is missing; a refusal here shows no message and just
            // returns the focus to Edit1.
            Pergunta(true);
            pode = Tem(DireitosAutorizador, DireitoFuncaoCaixa);
        }
        if (pode) {
            const QString mesa = Edit1->text();
            Janelas::Abre(classe, [&](QWidget& w) {
                if (auto* e = w.findChild<QLineEdit*>(QStringLiteral("Edit1"))) e->setText(mesa);
            });
            LimpaComandasInvalidas();
            AtuaMesaClick();
        }
        plat::ui::Foca(Edit1);
    } else if (classe == QStringLiteral("TFormReabrirCom")) {
        Pergunta(true);
        // Judged by the authoriser's level instead of a right bit. The reset to "N" makes an
        // unanswered prompt count as a refusal.
        if (MasterAutorizador != QStringLiteral("S") && MasterAutorizador != QStringLiteral("C")) {
            plat::ui::ShowMessage(QStringLiteral("|      Acesso não autorizado     |"));
            return true;
        }
        const QString mesa = Edit1->text();
        Janelas::Abre(classe, [&](QWidget& w) {
            if (auto* e = w.findChild<QLineEdit*>(QStringLiteral("Edit2"))) e->setText(mesa);
        });
        BitBtn24Click();
    } else if (classe == QStringLiteral("TFormCliMesa")) {
        Janelas::Abre(classe);
    } else {
        return false;
    }
    return true;
}

void TFormBalcao::LimpaComandasInvalidas() {
    TTabela& t = Tabela();
    // The field keeps its own number: the next launch goes where the user left it.
    const QString numero = Edit1->text().trimmed();
    // The free function returns the numbers it removed; the field is emptied only if its own table
    // is among them.
    if (::LimpaComandasInvalidas(Logon()).contains(numero)) Edit1->clear();
    todasComandas();
    // True only when the current header row is the table typed: " 12 " is trimmed and matches MESA
    // "12". An empty field or empty set gives false, and Edit2 is then left alone.
    const bool achou = !Edit1->text().trimmed().isEmpty() && !t.TabCabMesa.vazio() &&
                       t.TabCabMesa.texto(QStringLiteral("MESA")) == Edit1->text().trimmed();
    AtuaMesaClick();
    if (achou && !Opcoes().senhaGarcom)
        Edit2->setText(t.TabCabMesa.texto(QStringLiteral("VENDEDOR")));
    plat::ui::Foca(Edit1);
    BitBtn24Click();
}

void TFormBalcao::BtExcluiItemClick() {
    TTabela& t = Tabela();
    const QString anotada = Edit1->text();
    // Reset whether a prompt follows or not.
    ZeraAutorizacao(true);
    const bool semSenha = Tem(OpcoesSemSenha, SemSenhaExcluirProduto);
    bool pode = semSenha;
    if (!semSenha) {
        PedeAutorizacao();
        pode = Tem(DireitosAutorizador, DireitoCancelaItem);
        if (!pode) plat::ui::ShowMessage(QStringLiteral("|    Acesso não autorizado...     |"));
    }
    if (pode) {
        // Spared the prompt, the deletion is the logged-in operator's.
        const QString operador = semSenha ? OperadorAtual : NomeAutorizador;
        // With no item to describe, price and name go to the window as empty text instead of being
        // read from a closed or empty set.
        const bool temItem = t.TabMesa.ativo() && !t.TabMesa.vazio();
        const QString preco = temItem ? FormataNumero(QStringLiteral("#0.00"), 12,
                                                      t.TabMesa.real(QStringLiteral("VALOR")))
                                      : QString();
        const QString nome = temItem ? t.TabMesa.texto(QStringLiteral("NOMEP")) : QString();
        const QString mesa = Edit1->text(), garcom = Edit2->text();
        Janelas::Abre(QStringLiteral("TFormExcItemCom"), [&](QWidget& w) {
            // The position picks the label: table to Label5, waiter to Label6, price to Label7,
            // product name to Label8. Reordering the list would mix up the captions.
            const QStringList valores = {mesa, garcom, preco, nome};
            for (int i = 0; i < valores.size(); ++i)
                if (auto* l = w.findChild<QLabel*>(QStringLiteral("Label%1").arg(i + 5)))
                    l->setText(valores[i]);
            w.setProperty("Operador", operador);
        });
        t.TabMesa.filtra(false);
    }
    // Must come before the clean-up, which reads Edit1 and may clear it if that order was removed.
    // Both steps also run after a refusal.
    Edit1->setText(anotada);
    LimpaComandasInvalidas();
    plat::ui::Foca(Edit1);
}
