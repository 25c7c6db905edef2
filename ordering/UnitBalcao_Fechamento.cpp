#include "ordering/UnitBalcao.h"

#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/OpcoesVenda.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitPrincipal.h"
#include "foundation/UnitTabela.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>

// The hand-offs of a comanda to checkout. The checkout windows take JuntaMesa through their
// "JuntaMesa" property and are read back as they close.

namespace {

constexpr int DireitoFuncaoCaixa = 32;

void DefineCampo(QWidget& w, const char* nome, const QString& texto) {
    if (auto* e = w.findChild<QLineEdit*>(QString::fromLatin1(nome))) e->setText(texto);
    if (auto* l = w.findChild<QLabel*>(QString::fromLatin1(nome))) l->setText(texto);
}

QString Campo(QWidget& w, const char* nome) {
    auto* e = w.findChild<QLineEdit*>(QString::fromLatin1(nome));
    return e ? e->text() : QString();
}

}  // namespace

bool TFormBalcao::caixaAberto() {
    if (CaixaAtual(Logon()) != 0) return true;
    plat::ui::ShowMessage(QStringLiteral(" Caixa Fechado   "));
    return false;
}

void TFormBalcao::recriaJuntaMesa() {
    JuntaMesa.fecha();
    JuntaMesa.defineCampos({{"Mesa", plat::data::Tipo::Texto, 10}});
    JuntaMesa.cria();
}

void TFormBalcao::AdvGlowButton10Click() {
    recriaJuntaMesa();
    if (TestaBit(DireitosUsuario, DireitoFuncaoCaixa) != QStringLiteral("S")) {
        plat::ui::ShowMessage(QStringLiteral("  Função não autorizada...  "));
        return;
    }
    if (!caixaAberto()) return;
    TTabela& t = Tabela();
    todasComandas();
    SoComanda(t, Edit1->text().trimmed(), DaComanda::Itens);

    QString mesa = Edit1->text(), filtro;
    Janelas::Abre(QStringLiteral("TFormRecDin"), [this, &mesa, &filtro](QWidget& w) {
        w.setProperty("JuntaMesa", QVariant::fromValue(&JuntaMesa));
        DefineCampo(w, "Edit7", mesa);
        if (auto* d = qobject_cast<QDialog*>(&w))
            QObject::connect(d, &QDialog::finished, d, [&w, &mesa, &filtro] {
                mesa = Campo(w, "Edit7").trimmed();
                filtro = Campo(w, "Edit1");
            });
    });
    Edit1->setText(mesa);
    FiltroMesasJuntas = filtro;

    const auto depois = [this, &t] {
        plat::ui::IgnoraFalha("the comanda may be gone with the sale", [&] {
            if (t.TabCabMesa.editando()) t.TabCabMesa.grava();
        });
        Edit1->setText(!t.TabCabMesa.vazio() ? t.TabCabMesa.texto(QStringLiteral("MESA"))
                                             : QString());
        AtuaMesaClick();
        const auto cliente = Logon().executa(
            QStringLiteral("select CODIGO, NOME from CLIENTES where CODIGO = ?"),
            {t.TabCabMesa.vazio() ? QVariant() : t.TabCabMesa.valor(QStringLiteral("CLIENTE"))});
        Label13->setText(cliente.primeiro(QStringLiteral("NOME")).toString());
        Edit7->setText(cliente.primeiro(QStringLiteral("CODIGO")).toString());
        instalaTeclas();
        plat::ui::Foca(Edit1);
        BitBtn24Click();
    };
    // Closed with its close box: nothing was confirmed, so nothing is closed.
    if (JuntaMesa.vazio()) return depois();

    CodigoEscolhido = mesa.trimmed().isEmpty() ? QStringLiteral("0") : mesa.trimmed();
    SoComanda(t, mesa, DaComanda::Cabecalho);
    if (t.TabCabMesa.vazio()) {
        plat::ui::ShowMessage(QStringLiteral("|     Comanda não Localizada      |"));
        return depois();
    }
    const auto cliente =
        Logon().executa(QStringLiteral("select NOME from CLIENTES where CODIGO = ?"),
                        {t.TabCabMesa.valor(QStringLiteral("CLIENTE"))});
    const QString nome = cliente.primeiro(QStringLiteral("NOME")).toString().left(15);
    Label13->setText(nome);
    SoComanda(t, mesa, DaComanda::Itens);

    const bool preContaFeita = t.TabCabMesa.inteiro(QStringLiteral("STATUS")) == ComandaFechada;
    if ((ExigeConferenciaAntesDeFechar() && !preContaFeita && !Opcoes().semConferencia) ||
        CodigoEscolhido == QStringLiteral("0")) {
        plat::ui::ShowMessage(QStringLiteral("   Fechar Primeiro a mesa....    "));
        plat::ui::Foca(Edit1);
        return depois();
    }
    const QString codigoCliente = t.TabCabMesa.texto(QStringLiteral("CLIENTE"));
    Janelas::Abre(QStringLiteral("TFormFecCom"), [&](QWidget& w) {
        w.setProperty("JuntaMesa", QVariant::fromValue(&JuntaMesa));
        DefineCampo(w, "Edit2", codigoCliente);
        DefineCampo(w, "Label24", mesa + QStringLiteral(" - ") + nome);
        DefineCampo(w, "Edit27", mesa);
    });
    SoComanda(t, mesa, DaComanda::Cabecalho);
    if (!Opcoes().senhaGarcom && !t.TabCabMesa.vazio())
        Edit2->setText(t.TabCabMesa.texto(QStringLiteral("VENDEDOR")));
    depois();
}

void TFormBalcao::SpeedButton20Click() {
    if (!SemSenha().pagamentoAntecipado &&
        !TFormPrincipal::Acesso(Regra::D, DireitoFuncaoCaixa, M1))
        return;
    const QString mesa = Edit1->text().trimmed();
    Janelas::Abre(QStringLiteral("TFormPagaantes"),
                  [&mesa](QWidget& w) { DefineCampo(w, "Edit1", mesa); });
    TTabela& t = Tabela();
    SoComanda(t, mesa, DaComanda::Cabecalho);
    if (!Opcoes().senhaGarcom && !t.TabCabMesa.vazio())
        Edit2->setText(t.TabCabMesa.texto(QStringLiteral("VENDEDOR")));
    AtuaMesaClick();
}
