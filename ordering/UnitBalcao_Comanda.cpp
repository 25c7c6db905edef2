/*
 * Runs the comanda side of the counter form, from typing a number in Edit1 to showing its items,
 * waiter, customer and totals. Leaving Edit1 validates the number and then joins an existing
 * comanda or opens a new one; the Edit2 handlers then settle the waiter. TabCabMesa is the shared
 * cursor: it is narrowed to one comanda before its fields are read, and widened again when no new
 * comanda was opened. The item grid carries its own running sum, comanda number and merge mode,
 * which must change together with its rows.
 */
#include "ordering/UnitBalcao.h"

#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/OpcoesVenda.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitBusca.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "ordering/Comandas.h"
#include "ordering/Totais.h"
#include "ordering/UnitBalcao_Interno.h"
#include "ordering/UnitVerCliente.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTime>

#include <limits>
#include <vector>

namespace {

// The comanda column is ten characters wide.
constexpr int LarguraMesa = 10;

const QString kMesaInvalida = QStringLiteral("  nome da mesa não é valido. ");

// Drops the milliseconds, so 14:05:09.730 is stored as 14:05:09.
QTime Agora() {
    const QTime t = QTime::currentTime();
    return QTime(t.hour(), t.minute(), t.second());
}

}  // namespace

// Afterwards an empty TabCabMesa means the comanda has no header yet, which is how the callers
// tell joining from opening.
void TFormBalcao::leComanda(const QString& numero) {
    SoComanda(Tabela(), numero, DaComanda::Cabecalho);
}

// Undoes the narrowing left by leComanda: both the filter and the SQL have to be reset before the
// cursor is reopened.
void TFormBalcao::todasComandas() {
    TTabela& t = Tabela();
    t.TabCabMesa.fecha();
    t.TabCabMesa.filtra(false);
    t.TabCabMesa.defineSql(TTabela::SqlTabCabMesa);
    t.TabCabMesa.abre();
    // Later refreshes read the advance from the current row: keep it on this comanda.
    t.TabCabMesa.localiza(QStringLiteral("MESA"), Edit1->text().trimmed());
}

// With senhaGarcom on, Edit1Enter has already put the waiter in Edit2, so the focus skips to
// Edit3.
void TFormBalcao::focaGarcom() {
    plat::ui::FocaDepois(Opcoes().senhaGarcom ? static_cast<QWidget*>(Edit3) : Edit2);
}

// Takes one of two paths. With senhaGarcom the waiter is identified first and the method ends
// there; otherwise the comanda tables are reopened to get current rows, and the customer fields
// are filled from the header.
void TFormBalcao::Edit1Enter() {
    TTabela& t = Tabela();
    Edit44->clear();
    if (Opcoes().senhaGarcom) {
        Edit2->clear();
        // Cleared first so that a code left by an earlier choice cannot pass for this one; if the
        // window sets nothing, Edit2 ends up blank.
        CodigoEscolhido.clear();
        if (Janelas::Existe(QStringLiteral("TFormSenGarcom")))
            Janelas::Abre(QStringLiteral("TFormSenGarcom"));
        Edit2->setText(CodigoEscolhido);
        return;
    }
    ComboBox1->hide();
    t.TabCabMesa.fecha();
    t.TabCabMesa.abre();
    t.TabMesa.fecha();
    t.TabMesa.abre();
    if (NumCaixa == 0)
        plat::ui::ShowMessage(
            QStringLiteral("|       Caixa Fechado...  Favor Abrir primeiro o Caixa.       |"));
    Label13->setText(t.TabCabMesa.texto(QStringLiteral("NomeCliente")));
    Edit7->setText(t.TabCabMesa.texto(QStringLiteral("CLIENTE")));
}

// Returns true only for the Enter keys, which it consumes. A blank number leads to the grid, a
// typed one to the waiter or, with senhaGarcom, straight to Edit3.
bool TFormBalcao::Edit1KeyPress(QKeyEvent& k) {
    if (k.key() != Qt::Key_Return && k.key() != Qt::Key_Enter) return false;
    if (Edit1->text().isEmpty())
        plat::ui::Foca(DBGrid3);
    else
        plat::ui::Foca(Opcoes().senhaGarcom ? static_cast<QWidget*>(Edit3) : Edit2);
    return true;
}

// Checks run from cheap to costly: blank, reserved and oversized numbers are turned away before
// the database is asked about reservations. Only then is the header read and the comanda joined or
// opened.
void TFormBalcao::Edit1Exit() {
    TTabela& t = Tabela();
    travaItens(false);
    if (Edit1->text().trimmed().isEmpty()) return;
    // The normalized form goes back into Edit1 because AtuaMesaClick, todasComandas and the Edit2
    // handlers read the number from there again.
    const QString numero = NormalizaComanda(Edit1->text());
    Edit1->setText(numero);
    AtualizaCliente();
    if (numero == MesaReservada) {
        plat::ui::ShowMessage(
            QStringLiteral("|  Codigo de mesa reservado do sistema.. não usar.   |"));
        Edit1->clear();
        plat::ui::FocaDepois(Edit1);
        return;
    }
    if (NumCaixa == 0) plat::ui::FocaDepois(Edit1);
    // For a delivery, the number is also the customer code. The size test below dereferences the
    // parsed value, so it relies on NumeroDelivery accepting only text that leFloat can read.
    const bool delivery = NumeroDelivery(numero);
    // Text that is not blank may still normalize to nothing.
    if (numero.isEmpty()) {
        plat::ui::FocaDepois(Edit1);
        return;
    }
    // Longer numbers fit neither the comanda column nor, for a phone, the customer code.
    if (numero.size() > LarguraMesa ||
        (delivery && *plat::text::leFloat(numero) > std::numeric_limits<int>::max())) {
        // Eleven characters are refused for any comanda. A delivery number of ten digits passes up
        // to 2147483647, while 2147483648 is refused because it exceeds an int.
        plat::ui::ShowMessage(kMesaInvalida + numero);
        plat::ui::FocaDepois(Edit1);
        return;
    }
    if (Logon()
            .executa(QStringLiteral("select count(*) as N from RESERVA where MESA = ?"), {numero})
            .primeiro("N")
            .toInt() > 0) {
        if (plat::ui::Mensagem(QStringLiteral("Mesa com Reserva"),
                               QStringLiteral("Confirma abertura"), plat::ui::Icone::Pergunta,
                               plat::ui::Sim | plat::ui::Nao, plat::ui::Nao) != plat::ui::Sim) {
            plat::ui::FocaDepois(Edit1);
            return;
        }
        // The confirmed opening uses up the reservation, so the question is not asked again the
        // next time this number is entered.
        Logon().executa(QStringLiteral("delete from RESERVA where MESA = ?"), {numero});
    }
    leComanda(numero);
    AtuaMesaClick();
    // The header must already be narrowed here, since its emptiness picks the branch. A delivery
    // comanda that already exists goes through abreMesa like a table. True means a new comanda was
    // opened, and the cursor then stays on it; false brings the full list back.
    const bool parou = delivery && t.TabCabMesa.vazio() ? abreDelivery(numero) : abreMesa(numero);
    if (!parou) todasComandas();
}

// Returns true only after going through the opening of a new comanda. Joining an existing one and
// declining the question both return false, so Edit1Exit restores the full list.
bool TFormBalcao::abreMesa(const QString& numero) {
    TTabela& t = Tabela();
    if (NumCaixa == 0) plat::ui::FocaDepois(Edit1);
    AtuaMesaClick();
    leComanda(numero);
    if (!t.TabCabMesa.vazio()) {
        Edit1->setText(t.TabCabMesa.texto(QStringLiteral("MESA")));
        // With senhaGarcom, Edit2 keeps the waiter who was identified on entry instead of the one
        // stored in the comanda.
        if (!Opcoes().senhaGarcom) Edit2->setText(t.TabCabMesa.texto(QStringLiteral("VENDEDOR")));
        AtuaMesaClick();
        Label13->setText(t.TabCabMesa.texto(QStringLiteral("NomeCliente")));
        return false;
    }
    if (plat::ui::Mensagem(QStringLiteral("Mesa não foi aberta, dejesa abrir?"),
                           QStringLiteral("Aviso"), plat::ui::Icone::Pergunta,
                           plat::ui::Sim | plat::ui::Nao, plat::ui::Sim) != plat::ui::Sim) {
        Label13->clear();
        return false;
    }
    // A table comanda starts with the first customer of the register; AlteraClienteClick can
    // change it later.
    t.TabCliente.primeiro();
    NovaComanda nova;
    nova.mesa = numero;
    nova.cliente = t.TabCliente.inteiro(QStringLiteral("CODIGO"));
    nova.hora = Agora();
    nova.data = QDate::currentDate();
    // Another workstation may have opened it since the question: then this one joins it.
    AbreComanda(Logon(), nova);
    // Reads back the stored header, whichever workstation created it. AtualizaCliente below takes
    // the customer code from this row.
    leComanda(numero);
    Edit2->clear();
    AtuaMesaClick();
    Label13->setText(t.TabCliente.texto(QStringLiteral("NOME")).left(25));
    AtualizaCliente();
    if (Edit2->isEnabled()) plat::ui::FocaDepois(Edit2);
    return true;
}

// Opens a comanda whose number is the customer's code. A known customer gets the comanda first and
// then a window with the registered data; an unknown one must be registered before anything is
// opened. Returns false when no comanda was opened.
bool TFormBalcao::abreDelivery(const QString& numero) {
    TTabela& t = Tabela();
    const qlonglong codigo = qlonglong(*plat::text::leFloat(numero));
    NovaComanda nova;
    nova.mesa = numero;
    nova.cliente = codigo;
    nova.delivery = true;
    nova.data = QDate::currentDate();
    // Besides testing for the customer, this places TabCliente on the row that the window and
    // labels below read.
    if (t.TabCliente.localiza(QStringLiteral("CODIGO"), codigo)) {
        Edit7->setText(t.TabCliente.texto(QStringLiteral("CODIGO")));
        nova.semTaxas = false;
        nova.horaPedido = true;
        nova.hora = Agora();
        AbreComanda(Logon(), nova);
        {
            // The inner block destroys the window before the register is reloaded.
            TFormVerCliente cliente(this);
            cliente.Label2->setText(t.TabCliente.texto(QStringLiteral("CODIGO")));
            cliente.Edit29->setText(t.TabCliente.texto(QStringLiteral("NOME")));
            cliente.Edit30->setText(t.TabCliente.texto(QStringLiteral("ENDERECO")));
            cliente.Edit31->setText(t.TabCliente.texto(QStringLiteral("CENDERECO")));
            cliente.Edit32->setText(t.TabCliente.texto(QStringLiteral("CIDADE")));
            cliente.Edit47->setText(t.TabCliente.texto(QStringLiteral("ESTADO")));
            plat::ui::ExecutaModal(cliente);
        }
        t.TabCliente.recarrega();
    } else {
        // Declining leaves the database untouched.
        if (plat::ui::Mensagem(QStringLiteral("Cliente não Cadastrado / Cadastra ?"),
                               QStringLiteral("Cadastro de Cliente"), plat::ui::Icone::Pergunta,
                               plat::ui::Sim | plat::ui::Nao, plat::ui::Sim) != plat::ui::Sim)
            return false;
        CodigoClienteNovo = numero;
        // Clears the handed-over code on every way out of this branch, including the early return
        // and an exception, so a later registration does not start with it.
        struct Esvazia {
            ~Esvazia() { CodigoClienteNovo.clear(); }
        } esvazia;
        if (Janelas::Existe(QStringLiteral("TFormCliente")))
            Janelas::Abre(QStringLiteral("TFormCliente"));
        // The register is reopened without a filter so that a customer just added can be found.
        t.TabCliente.fecha();
        t.TabCliente.filtra(false);
        t.TabCliente.abre();
        // A register closed without that customer opens nothing.
        if (!t.TabCliente.localiza(QStringLiteral("CODIGO"), codigo)) return false;
        // Taken after the registration, so the comanda bears the time it was opened and not the
        // time the number was typed.
        nova.hora = Agora();
        AbreComanda(Logon(), nova);
        Edit2->clear();
    }
    leComanda(numero);
    Label13->setText(t.TabCliente.texto(QStringLiteral("NOME")).left(15));
    Edit7->setText(numero);
    AtualizaCliente();
    focaGarcom();
    return true;
}

// Refreshes the items as the waiter field gains focus. If narrowing the item list throws, the grid
// refresh after it is skipped too.
void TFormBalcao::Edit2Enter() {
    TTabela& t = Tabela();
    if (Opcoes().garcomPadrao) Edit2->setText(QStringLiteral("1"));
    plat::ui::IgnoraFalha("the item list is a view: a number too long for the column shows none",
                          [&] {
                              SoComanda(t, Edit1->text().trimmed(), DaComanda::Itens);
                              AtuaMesaClick();
                          });
}

// Returns true to swallow the key. With garcomUnico, a comanda that already has a waiter rejects
// typed characters, while Tab, Backtab and keys without text still pass so the user can leave the
// field.
bool TFormBalcao::Edit2KeyPress(QKeyEvent& k) {
    TTabela& t = Tabela();
    // Read again on each key, so the waiter test below sees the stored VENDEDOR.
    leComanda(Edit1->text());
    const bool enter = k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter;
    if (enter) {
        plat::ui::Foca(Edit3);
        return true;
    }
    const bool tab = k.key() == Qt::Key_Tab || k.key() == Qt::Key_Backtab;
    return Opcoes().garcomUnico && !tab && !k.text().isEmpty() &&
           !t.TabCabMesa.texto(QStringLiteral("VENDEDOR")).isEmpty();
}

// Accepts only a numeric code found in VENDEDOR; anything else brings the focus back. A valid code
// is then written to the comanda.
void TFormBalcao::Edit2Exit() {
    TTabela& t = Tabela();
    const QString codigo = Edit2->text().trimmed();
    if (codigo.isEmpty()) {
        plat::ui::ShowMessage(QStringLiteral("informar um garcon"));
        plat::ui::FocaDepois(Edit2);
        return;
    }
    const auto n = plat::text::leInteiro(codigo);
    // Text that is not a number stops here, before the query would dereference an empty n.
    if (!n ||
        Logon().executa(QStringLiteral("select count(*) as N from VENDEDOR where CODIGO = ?"), {*n})
                .primeiro("N")
                .toInt() == 0) {
        plat::ui::ShowMessage(QStringLiteral(" Atendente não localizado....   "));
        plat::ui::FocaDepois(Edit2);
        return;
    }
    plat::ui::IgnoraFalha("the comanda may be gone or locked: its waiter stays", [&] {
        const QString mesa = Edit1->text().trimmed();
        // The header is read again only when the waiter was changed.
        if (TrocaGarcom(Logon(), mesa, int(*n))) leComanda(mesa);
        Label13->setText(t.TabCabMesa.texto(QStringLiteral("NomeCliente")).left(15));
    });
}

// Item entry needs a header in state "A"; otherwise the focus returns to the comanda number. The
// cursor is tested for being open before its row is read.
void TFormBalcao::Edit5Enter() {
    TTabela& t = Tabela();
    if (!t.TabCabMesa.ativo() || t.TabCabMesa.vazio() ||
        t.TabCabMesa.texto(QStringLiteral("Estado")) != QStringLiteral("A"))
        plat::ui::FocaDepois(Edit1);
}

void TFormBalcao::AtualizaCliente() {
    TTabela& t = Tabela();
    // Starts as six empty strings, so a missing customer or a failed query blanks the labels
    // instead of leaving the previous customer's data.
    QStringList valores(6);
    plat::ui::IgnoraFalha("a missing customer shows a blank panel", [&] {
        QCliente.fecha();
        // The column order fixes the indexes used for the labels: nome is 0, estado 3, ref 4 and
        // cidade 5. Without an open header the code is null, which matches no row.
        QCliente.defineSql(
            QStringLiteral("select nome,endereco,cendereco,estado,ref,cidade from "
                           "clientes where codigo = ?"),
            {t.TabCabMesa.ativo() ? t.TabCabMesa.valor(QStringLiteral("CLIENTE")) : QVariant()});
        QCliente.abre();
        if (!QCliente.vazio())
            for (int i = 0; i < 6; ++i) valores[i] = QCliente.texto(QCliente.nomesCampos().at(i));
    });
    LabelNomeCliente->setText(valores[0]);
    LabelEndereco->setText(valores[1]);
    LabelComplemento->setText(valores[2]);
    LabelEstado->setText(valores[3]);
    LabelReferencia->setText(valores[4]);
    LabelCidade->setText(valores[5]);
    LabelGarcom->setText(t.TabVendedor.ativo() ? t.TabVendedor.texto(QStringLiteral("NOME"))
                                               : QString());
}

// Lets the user pick a customer and stores the choice in the comanda, if there is one in Edit1.
// CodigoEscolhido is emptied beforehand, so an unreadable or empty code means nothing was chosen.
void TFormBalcao::AlteraClienteClick() {
    TTabela& t = Tabela();
    CodigoEscolhido.clear();
    {
        TFormBusca busca(this);
        plat::ui::ExecutaModal(busca);
    }
    plat::ui::IgnoraFalha("the comanda keeps its customer when the register cannot be read", [&] {
        t.TabCliente.fecha();
        t.TabCliente.filtra(false);
        t.TabCliente.defineOrdem(QStringLiteral("CODIGO"));
        t.TabCliente.abre();
        const auto codigo = plat::text::leInteiro(CodigoEscolhido);
        if (codigo) t.TabCliente.localiza(QStringLiteral("CODIGO"), *codigo);
        // A picker closed without a choice leaves the comanda's customer alone.
        if (!Edit1->text().trimmed().isEmpty() && codigo) {
            const QString mesa = Edit1->text().trimmed();
            TrocaCliente(Logon(), mesa, *codigo);
            // Needed before AtualizaCliente, which looks up the customer through the header's
            // CLIENTE.
            leComanda(mesa);
        }
    });
    // Outside the guard, so the panel is refreshed even when the change failed.
    AtualizaCliente();
}

// CodigoEscolhido only tells whether a choice was made; the code itself comes from the current row
// of TabVendedor, so the window has to leave that cursor on the chosen waiter.
void TFormBalcao::LocalizaGarcomClick() {
    if (!Janelas::Existe(QStringLiteral("TFormVerVend"))) return;
    CodigoEscolhido.clear();
    Janelas::Abre(QStringLiteral("TFormVerVend"));
    // Closed without a choice: the waiter stays.
    if (!Opcoes().senhaGarcom && !CodigoEscolhido.isEmpty())
        Edit2->setText(Tabela().TabVendedor.texto(QStringLiteral("CODIGO")));
}

namespace balcao {

// With juntar, launches alike in product, name, price, COMPL and waiter become one row under their
// lowest ID: quantities 2 and 3 show as 5. A different price or waiter keeps them apart. Without
// it, grouping by id leaves each launch on its own row.
plat::db::Resultado ItensDaComanda(plat::db::Conexao& c, const QString& mesa, bool juntar) {
    // Equal names keep their launch order, the place a launch gives its new row.
    return c.executa(
        juntar ? QStringLiteral("SELECT min(ID) as ID,MESA,CODIGO,NOMEP,sum(QUANT) as QTDE,VALOR,"
                                "COMPL,vend FROM MESA WHERE MESA = ?\n\tGROUP BY MESA,CODIGO,NOMEP,"
                                "VALOR,COMPL,vend ORDER BY NOMEP, 1")
               : QStringLiteral("SELECT id,MESA,CODIGO,NOMEP,sum(QUANT) as QTDE,VALOR,COMPL,vend "
                                "FROM MESA WHERE MESA = ?\n\tGROUP BY id,MESA,CODIGO,NOMEP,VALOR,"
                                "COMPL,vend ORDER BY NOMEP, id"),
        {mesa});
}

// The left join keeps the comanda's row when its waiter is not in vendedor; only the name comes
// back null.
plat::db::Resultado GarcomDaComanda(plat::db::Conexao& c, const QString& mesa) {
    return c.executa(
        QStringLiteral("Select me.mesa,me.hora,me.vendedor,vd.codigo,vd.nome,me.CLIENTE,me.VALOR "
                       "from cabmesa me left join vendedor vd on me.vendedor = vd.codigo where "
                       "me.mesa = ?"),
        {mesa});
}

}  // namespace balcao

// Reloads grid, waiter and totals for the number in Edit1. The totals come last because they need
// the new item sum, and their advance comes from the current TabCabMesa row.
void TFormBalcao::AtuaMesaClick() {
    const QString mesa = Edit1->text().trimmed();
    // Read once, so the query and the mode remembered for the grid agree.
    const bool juntar = Opcoes().juntarItens;
    QTabMesa.fecha();
    // If a query below throws, the emptied name keeps gradeDaComanda from taking the closed grid
    // for a loaded one.
    gradeMesa_.clear();
    mostraItens(mesa, juntar, balcao::ItensDaComanda(Logon(), mesa, juntar));
    Label62->clear();
    mostraGarcom(balcao::GarcomDaComanda(Logon(), Edit1->text()));
    mostraTotais();
}

// Fills the grid and records what it holds. The sum is taken from the rows just loaded, and the
// comanda name is set only after that succeeds.
void TFormBalcao::mostraItens(const QString& mesa, bool juntar, const plat::db::Resultado& itens) {
    QTabMesa.enche(itens.linhas());
    gradeItens_ = somaDaGrade();
    gradeMesa_ = mesa;
    gradeJunta_ = juntar;
}

void TFormBalcao::mostraGarcom(const plat::db::Resultado& garcom) {
    mostraGarcom(garcom.primeiro("VENDEDOR").toString(), garcom.primeiro("NOME").toString(),
                 garcom.primeiro("HORA").toTime());
}

// A missing opening time leaves the end of the label blank.
void TFormBalcao::mostraGarcom(const QString& vendedor, const QString& nome, const QTime& hora) {
    Label62->setText(QStringLiteral("Garcom ") + vendedor + QStringLiteral(" / ") + nome +
                     QStringLiteral(" Abertura:") +
                     (hora.isValid() ? hora.toString(QStringLiteral("hh:mm:ss")) : QString()));
}

// Adds up the whole grid from its visible rows. It runs on a full load; poeNaGrade afterwards
// adjusts the stored sum by differences.
Milionesimos TFormBalcao::somaDaGrade() const {
    std::vector<LinhaConta> linhas;
    linhas.reserve(std::size_t(QTabMesa.linhasVisiveis()));
    const int qtde = QTabMesa.campo(QStringLiteral("QTDE"));
    const int valor = QTabMesa.campo(QStringLiteral("VALOR"));
    for (int i = 0; i < QTabMesa.linhasVisiveis(); ++i) {
        const auto r = QTabMesa.registroNaLinha(i);
        linhas.push_back(
            {plat::data::ComoReal(r.valor(qtde)), plat::data::ComoReal(r.valor(valor))});
    }
    return SomaDasLinhas(linhas);
}

// The header's VALOR is the advance; with no header row it counts as zero.
void TFormBalcao::mostraTotais() {
    const TTabela& t = Tabela();
    mostraTotais(t.TabCabMesa.ativo() && !t.TabCabMesa.vazio()
                     ? t.TabCabMesa.real(QStringLiteral("VALOR"))
                     : 0.0);
}

// Works from the stored item sum, so whoever changes the grid must update gradeItens_ first.
void TFormBalcao::mostraTotais(double antecipado) {
    const TotaisComanda totais = TotalizaComanda(gradeItens_, antecipado);
    Label37->setText(totais.textoAntecipado);
    Label5->setText(totais.textoDevido);
}

// Tells whether the grid already shows this comanda in the current merge mode. The empty test
// matters because gradeMesa_ is empty while nothing is loaded, and a changed juntarItens makes the
// loaded rows unsuitable.
bool TFormBalcao::gradeDaComanda(const QString& mesa) const {
    return !mesa.isEmpty() && QTabMesa.ativo() && gradeMesa_ == mesa &&
           gradeJunta_ == Opcoes().juntarItens;
}

// Places one launched item in the loaded grid without querying again, keeping gradeItens_ in step.
// LugarDoLancado picks the row and whether to add to it or insert. The total labels are not
// touched here.
void TFormBalcao::poeNaGrade(const LinhaGrade& l) {
    using plat::data::ComoReal;
    using plat::data::ComoTexto;
    int k[7];
    // The order matches the k indexes used in the lambda below; it differs from the grid's own
    // order, which has MESA second.
    const char* const campos[] = {"ID", "CODIGO", "NOMEP", "QTDE", "VALOR", "COMPL", "VEND"};
    for (int i = 0; i < 7; ++i) k[i] = QTabMesa.campo(QString::fromLatin1(campos[i]));
    const auto linha = [&](int i) {
        const auto r = QTabMesa.registroNaLinha(i);
        return LinhaGrade{r.valor(k[0]),
                          ComoTexto(r.valor(k[1])),
                          ComoTexto(r.valor(k[2])),
                          ComoReal(r.valor(k[3])),
                          ComoReal(r.valor(k[4])),
                          r.valor(k[5]),
                          int(plat::data::ComoInteiro(r.valor(k[6])))};
    };
    const LugarNaGrade lugar = LugarDoLancado(QTabMesa.linhasVisiveis(), linha, l, gradeJunta_);
    if (lugar.soma) {
        const LinhaGrade antes = linha(lugar.linha);
        QTabMesa.mudaLinha(lugar.linha, QStringLiteral("QTDE"), antes.quant + l.quant);
        // Read back from the grid so the sum follows the value it now holds. Adding 3 to a row of
        // 2 at 5.00 takes the line from 10.00 to 25.00, and the sum grows by 15.00.
        const LinhaGrade depois = linha(lugar.linha);
        gradeItens_ +=
            ValorDaLinha(depois.quant, depois.valor) - ValorDaLinha(antes.quant, antes.valor);
    } else {
        // In the grid's field order.
        QTabMesa.poeLinha(lugar.linha,
                          {l.id, gradeMesa_, l.codigo, l.nome, l.quant, l.valor, l.grupo, l.vend});
        const LinhaGrade posta = linha(lugar.linha);
        gradeItens_ += ValorDaLinha(posta.quant, posta.valor);
    }
    QTabMesa.primeiro();
}
