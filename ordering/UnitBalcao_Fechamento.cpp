#include "ordering/UnitBalcao.h"

#include "checkout/Venda.h"
#include "checkout/VendasPendentes.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/OpcoesVenda.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitPrincipal.h"
#include "foundation/UnitTabela.h"
#include "ordering/UnitBalcao_Interno.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVariant>

// The hand-offs of a comanda to checkout. The checkout windows take JuntaMesa through their
// "JuntaMesa" property and are read back as they close.

namespace {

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
    // A closing of this slip whose fate the server has not told: the bill window settles it
    // before anything else is read or written of the slip.
    const QString emDuvida = Edit1->text().trimmed();
    const bool pendente = VendasPendentes::instancia().daComanda(emDuvida).has_value();
    if (!pendente && !caixaAberto()) return;
    fechamentoGravado_.reset();
    try {
        if (pendente) {
            Janelas::Abre(QStringLiteral("TFormFecCom"), [&](QWidget& w) {
                w.setProperty("JuntaMesa", QVariant::fromValue(&JuntaMesa));
                DefineCampo(w, "Edit27", emDuvida);
                ouveFechamento(w);
            });
            if (Logon().disponivel()) SoComanda(Tabela(), emDuvida, DaComanda::Cabecalho);
        } else {
            fechaComanda();
        }
        voltaDoFechamento();
    } catch (const plat::db::Erro& e) {
        if (!e.servidorInacessivel()) throw;
        // The screen catches up with the slip as soon as it can.
        instalaTeclas();
        atualizaQuandoPuder();
        // A read after the closing was written met the loss: the action's outcome is the
        // closing, told as written (once: a closing settled from doubt was told already).
        if (!fechamentoGravado_) throw;
        if (!fechamentoGravado_->isEmpty())
            plat::ui::ShowMessage(MsgVendaGravadaNaQueda(*fechamentoGravado_));
    }
}

void TFormBalcao::ouveFechamento(QWidget& w) {
    auto* d = qobject_cast<QDialog*>(&w);
    if (!d) return;
    QObject::connect(d, &QDialog::finished, d, [this, d](int resultado) {
        if (resultado == QDialog::Accepted)
            fechamentoGravado_ = d->property("VendaGravada").toString();
    });
}

void TFormBalcao::fechaComanda() {
    TTabela& t = Tabela();
    todasComandas();
    SoComanda(t, Edit1->text().trimmed(), DaComanda::Itens);

    QString mesa = Edit1->text(), filtro;
    bool confirmada = false;
    Janelas::Abre(QStringLiteral("TFormRecDin"), [this, &mesa, &filtro, &confirmada](QWidget& w) {
        w.setProperty("JuntaMesa", QVariant::fromValue(&JuntaMesa));
        DefineCampo(w, "Edit7", mesa);
        if (auto* d = qobject_cast<QDialog*>(&w))
            QObject::connect(d, &QDialog::finished, d,
                             [&w, &mesa, &filtro, &confirmada](int resultado) {
                                 mesa = Campo(w, "Edit7").trimmed();
                                 filtro = Campo(w, "Edit1");
                                 confirmada = resultado == QDialog::Accepted;
                             });
    });
    Edit1->setText(mesa);
    FiltroMesasJuntas = filtro;
    // Closed with its close box, or left after a failure it told: nothing is closed.
    if (!confirmada || JuntaMesa.vazio()) return;

    CodigoEscolhido = mesa.trimmed().isEmpty() ? QStringLiteral("0") : mesa.trimmed();
    SoComanda(t, mesa, DaComanda::Cabecalho);
    if (t.TabCabMesa.vazio()) {
        plat::ui::ShowMessage(QStringLiteral("|     Comanda não Localizada      |"));
        return;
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
        return;
    }
    const QString codigoCliente = t.TabCabMesa.texto(QStringLiteral("CLIENTE"));
    Janelas::Abre(QStringLiteral("TFormFecCom"), [&](QWidget& w) {
        w.setProperty("JuntaMesa", QVariant::fromValue(&JuntaMesa));
        DefineCampo(w, "Edit2", codigoCliente);
        DefineCampo(w, "Label24", mesa + QStringLiteral(" - ") + nome);
        DefineCampo(w, "Edit27", mesa);
        ouveFechamento(w);
    });
    // The bill window told its own loss: nothing more is read until the server answers.
    if (!Logon().disponivel()) return;
    SoComanda(t, mesa, DaComanda::Cabecalho);
    if (!Opcoes().senhaGarcom && !t.TabCabMesa.vazio())
        Edit2->setText(t.TabCabMesa.texto(QStringLiteral("VENDEDOR")));
}

void TFormBalcao::voltaDoFechamento() {
    instalaTeclas();
    plat::ui::Foca(Edit1);
    // A loss already told leaves the refresh for when the server answers: no second box.
    if (!Logon().disponivel()) return atualizaQuandoPuder();
    mostraComanda();
}

void TFormBalcao::mostraComanda() {
    TTabela& t = Tabela();
    plat::ui::IgnoraFalha("the comanda may be gone with the sale", [&] {
        if (t.TabCabMesa.editando()) t.TabCabMesa.grava();
    });
    Edit1->setText(!t.TabCabMesa.vazio() ? t.TabCabMesa.texto(QStringLiteral("MESA")) : QString());
    AtuaMesaClick();
    const auto cliente = balcao::ClienteDaComanda(
        Logon(), t.TabCabMesa.vazio() ? QVariant() : t.TabCabMesa.valor(QStringLiteral("CLIENTE")));
    Label13->setText(cliente.primeiro(QStringLiteral("NOME")).toString());
    Edit7->setText(cliente.primeiro(QStringLiteral("CODIGO")).toString());
    BitBtn24Click();
}

plat::db::Resultado balcao::ClienteDaComanda(plat::db::Conexao& c, const QVariant& cliente) {
    return c.executa(QStringLiteral("select CODIGO, NOME from CLIENTES where CODIGO = ?"),
                     {cliente});
}

struct TFormBalcao::ComandaLida {
    plat::db::Resultado garcom, itens, cliente, mapa;
};

void TFormBalcao::atualizaQuandoPuder() {
    if (!atualizaComanda_) {
        atualizaComanda_ = new QTimer(this);
        atualizaComanda_->setInterval(500);
        QObject::connect(atualizaComanda_, &QTimer::timeout, this,
                         [this] { plat::ui::Guarda([this] { alcancaComanda(); }); });
    }
    atualizaComanda_->start();
}

bool TFormBalcao::aguardaServidor() const {
    return atualizaComanda_ && atualizaComanda_->isActive();
}

// The reads run on an attachment of their own, off the window's thread: a server that stops
// answering holds that thread, never the window's. A tick while a read is on its way is skipped.
void TFormBalcao::alcancaComanda() {
    // Not under another window or a message: what they show would change beneath them.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != this) return;
    if (!leituraComanda_)
        leituraComanda_ = std::make_unique<plat::db::LeituraEmFundo>(Logon().opcoes());
    const QString mesa = Edit1->text().trimmed();
    const bool juntar = Opcoes().juntarItens;
    auto lida = std::make_shared<ComandaLida>();
    leituraComanda_->le(
        [mesa, juntar, lida](plat::db::Conexao& c) {
            lida->garcom = balcao::GarcomDaComanda(c, mesa);
            if (!lida->garcom.vazio()) {
                lida->itens = balcao::ItensDaComanda(c, mesa, juntar);
                lida->cliente = balcao::ClienteDaComanda(c, lida->garcom.primeiro("CLIENTE"));
            }
            lida->mapa = balcao::ComandasDoMapa(c);
            return plat::db::Resultado();
        },
        [this, mesa, juntar, lida](const plat::db::LeituraEmFundo::Resposta& r) {
            plat::ui::Guarda([&] { comandaLida(mesa, juntar, r, *lida); });
        });
}

void TFormBalcao::comandaLida(const QString& mesa, bool juntar,
                              const plat::db::LeituraEmFundo::Resposta& r,
                              const ComandaLida& lida) {
    if (!aguardaServidor()) return;
    // Another slip typed, or a window opened, while the read was on its way: the next tick reads
    // what the screen shows then.
    const QWidget* modal = QApplication::activeModalWidget();
    if ((modal && modal != this) || Edit1->text().trimmed() != mesa) return;
    // Its attachment goes once the screen has caught up, or when it failed; not from inside its
    // own answer.
    const auto solta = [this](bool sempre) {
        QTimer::singleShot(0, this, [this, sempre] {
            if (sempre || !aguardaServidor()) leituraComanda_.reset();
        });
    };
    try {
        r.valor();
    } catch (const plat::db::Erro& e) {
        // A lost attachment is made again by the reader's connection itself; any other failure
        // of it (refused, cut while it was made) says nothing of the slip either: a new reader
        // tries at the next tick.
        if (!e.servidorInacessivel()) solta(true);
        return;
    } catch (const std::exception&) {
        // The screen shows what it last read, as after any refresh that fails.
        atualizaComanda_->stop();
        solta(false);
        return;
    }
    atualizaComanda_->stop();
    solta(false);
    // The header is read again by the next action that needs it: what it holds may be stale.
    TTabela& t = Tabela();
    if (!t.TabCabMesa.editando()) t.TabCabMesa.fecha();
    const bool aberta = !lida.garcom.vazio();
    Edit1->setText(aberta ? lida.garcom.primeiro("MESA").toString() : QString());
    QTabMesa.fecha();
    mostraItens(aberta ? mesa : QString(), juntar, lida.itens);
    Label62->clear();
    mostraGarcom(lida.garcom);
    mostraTotais(lida.garcom.primeiro("VALOR").toDouble());
    Label13->setText(lida.cliente.primeiro("NOME").toString());
    Edit7->setText(lida.cliente.primeiro("CODIGO").toString());
    desenhaMapa(lida.mapa);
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
