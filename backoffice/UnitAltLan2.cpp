/*
 * Lists one product's ledger rows of a period and lets the user correct or delete the current one.
 * The boxes under the grid mirror the current row of QFic and stay locked until BitBtn1Click
 * starts a change, recorded in alterando_. From there BitBtn2Click writes it through
 * CorrigeLancamento, while moving to another row, entering the grid or deleting drops it through
 * Abandona. The boxes aren't bound to the data set: typed values reach the ledger only on
 * confirming, and QFic is reloaded after each write.
 */
#include "backoffice/UnitAltLan2.h"

#include "backoffice/CadastroCodigo.h"
#include "backoffice/Estoque.h"
#include "backoffice/PadraoCadastro.h"
#include "foundation/UnitLogon.h"
#include "platform/data/ModeloGrade.h"
#include "platform/data/Vinculos.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/GravacaoRecusada.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui = plat::ui;

namespace {

// Told when a confirmed change finds that its row no longer exists.
const QString kLancamentoSumiu =
    plat::data::MsgExcluidoEmOutraEstacao(QStringLiteral("lançamento"));

// The grid taking the focus or a click abandons the change, as leaving for it did.
class EntradaNaGrade : public QObject {
  public:
    // The parent owns the filter, so it lives as long as the grid it watches.
    EntradaNaGrade(QObject* pai, std::function<void()> f) : QObject(pai), f_(std::move(f)) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress) ui::Guarda(f_);
        // The event is passed on, so the same click that abandons a change still selects a row in
        // the grid.
        return false;
    }

  private:
    std::function<void()> f_;
};

}  // namespace

TFormAltLan2::TFormAltLan2(const QString& codigo, const QDate& inicio, const QDate& fim,
                           QWidget* parent)
    : QDialog(parent), QFic([]() -> plat::db::Conexao& { return Logon(); }) {
    setObjectName("TFormAltLan2");
    setWindowTitle("Altera Lancamento");
    // The whole row is selected because corrections and deletions need ID, which the grid doesn't
    // show. ID also gives rows of the same day a fixed order. Both ends of the period are
    // included, and a row without a date matches neither bound, so it is not listed.
    QFic.defineSql(QStringLiteral("select * from ESTFIC where CODIGO = ? and DATA >= ? and "
                                  "DATA <= ? order by DATA, ID"),
                   {codigo, inicio, fim});

    DBGrid1 = new QTableView;
    auto* modelo = new plat::data::ModeloGrade(QFic, this);
    // An empty quantity shows as blank, which keeps it apart from a recorded 0.000.
    const auto numero = [](const QVariant& v) {
        return v.isNull() ? QString() : plat::text::formataFloat("0.000", v.toDouble());
    };
    modelo->defineColunas({{"CODIGO", "CODIGO", 90, {}},
                           {"DATA", "DATA", 80,
                            [](const QVariant& v) {
                                return v.isNull() ? QString() : plat::text::formataData(v.toDate());
                            }},
                           {"CCUSTO", "CCUSTO", 60, {}},
                           {"HISTORICO", "HISTORICO", 220, {}},
                           {"ENTRADA", "ENTRADA", 80, numero},
                           {"SAIDA", "SAIDA", 80, numero}});
    plat::data::LigaGrade(DBGrid1, modelo);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    DBEdit1 = new QLineEdit;
    // The code is for reading only: Habilita leaves this box out, and a correction doesn't carry
    // it.
    DBEdit1->setEnabled(false);
    DBEdit2 = new QLineEdit;
    ui::MascaraData(DBEdit2);
    DBEdit3 = new QLineEdit;
    // Typing is limited to the size of the HISTORICO column, so the text fits when it is written.
    plat::data::LimitaAColuna(DBEdit3, Logon(), "ESTFIC", "HISTORICO");
    DBEdit4 = new QLineEdit;
    DBEdit5 = new QLineEdit;
    for (QLineEdit* e : {DBEdit4, DBEdit5}) ui::VirgulaDecimal(e);
    Primeiro = BotaoSeta(Seta::Primeiro);
    Anterior = BotaoSeta(Seta::Anterior);
    Proximo = BotaoSeta(Seta::Proximo);
    Ultimo = BotaoSeta(Seta::Ultimo);
    BitBtn1 = new QPushButton("&Alterar Lanc.");
    BitBtn2 = new QPushButton("&Confirma");
    BitBtn3 = new QPushButton("&Excluir");
    BitBtn4 = new QPushButton("&Retornar");

    auto* campos = new QGridLayout;
    int coluna = 0;
    for (auto [rotulo, caixa] :
         {std::pair{"Codigo", DBEdit1}, std::pair{"Data", DBEdit2}, std::pair{"Historico", DBEdit3},
          std::pair{"Entrada", DBEdit4}, std::pair{"Saida", DBEdit5}}) {
        campos->addWidget(new QLabel(rotulo), 0, coluna);
        campos->addWidget(caixa, 1, coluna++);
    }
    campos->setColumnStretch(2, 1);
    auto* botoes = new QHBoxLayout;
    for (QToolButton* b : {Primeiro, Anterior, Proximo, Ultimo}) botoes->addWidget(b);
    botoes->addStretch();
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    resize(760, 480);

    ui::EnterVai(DBEdit2, DBEdit3);
    ui::EnterVai(DBEdit3, DBEdit4);
    ui::EnterVai(DBEdit4, DBEdit5);
    ui::EnterVai(DBEdit5, BitBtn2);
    // Two filters are needed because a table view gets the focus itself while mouse presses arrive
    // at its viewport.
    DBGrid1->installEventFilter(new EntradaNaGrade(DBGrid1, [this] { Abandona(); }));
    DBGrid1->viewport()->installEventFilter(new EntradaNaGrade(DBGrid1, [this] { Abandona(); }));
    // The step comes before Abandona, so that the boxes are refilled from the row moved to. While
    // a change is open, the rolou handler ignores the move, and Abandona does the redraw.
    const auto move = [this](QToolButton* b, void (plat::data::Conjunto::*passo)()) {
        connect(b, &QToolButton::clicked, this, [this, passo] {
            ui::Guarda([this, passo] {
                (QFic.*passo)();
                Abandona();
            });
        });
    };
    move(Primeiro, &plat::data::Conjunto::primeiro);
    move(Anterior, &plat::data::Conjunto::anterior);
    move(Proximo, &plat::data::Conjunto::proximo);
    move(Ultimo, &plat::data::Conjunto::ultimo);
    ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormAltLan2::BitBtn1Click);
    ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormAltLan2::BitBtn2Click);
    ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormAltLan2::BitBtn3Click);
    ui::Liga(BitBtn4, &QPushButton::clicked, this, &TFormAltLan2::BitBtn4Click);
    connect(&QFic, &plat::data::Conjunto::rolou, this, [this] {
        // During a change the boxes hold typed values, which a redraw would overwrite.
        if (!alterando_) MostraLinha();
    });

    ui::Guarda([this] {
        QFic.abre();
        MostraLinha();
    });
    Habilita(false);
}

void TFormAltLan2::MostraLinha() {
    // False when the list failed to open or is empty; every box is then blanked rather than read
    // from a missing row.
    const bool tem = QFic.ativo() && QFic.linhaAtual() >= 0;
    const auto numero = [&](const char* campo) {
        // Null becomes an empty box, not 0, and BitBtn2Click reads an empty box back as no value,
        // so confirming an untouched row keeps its empty side empty.
        return !tem || QFic.nulo(campo) ? QString() : plat::text::textoFloat(QFic.real(campo));
    };
    DBEdit1->setText(tem ? QFic.texto("CODIGO") : QString());
    DBEdit2->setText(tem && !QFic.nulo("DATA") ? plat::text::formataData(QFic.data("DATA"))
                                               : QString());
    DBEdit3->setText(tem ? QFic.texto("HISTORICO") : QString());
    DBEdit4->setText(numero("ENTRADA"));
    DBEdit5->setText(numero("SAIDA"));
}

void TFormAltLan2::Habilita(bool sim) {
    for (QLineEdit* e : {DBEdit2, DBEdit3, DBEdit4, DBEdit5}) e->setEnabled(sim);
}

// Nothing has to be undone in the data set, since the typed values exist only in the boxes and
// MostraLinha overwrites them from the row.
void TFormAltLan2::Abandona() {
    alterando_ = false;
    Habilita(false);
    MostraLinha();
}

void TFormAltLan2::BitBtn1Click() {
    if (!QFic.ativo() || QFic.linhaAtual() < 0) return;
    alterando_ = true;
    Habilita(true);
    // Comes after Habilita because a disabled box can't take the focus.
    ui::Foca(DBEdit2);
}

void TFormAltLan2::BitBtn2Click() {
    // Confirming with no change open writes nothing.
    if (!alterando_) {
        Habilita(false);
        return;
    }
    using plat::text::TipoNumero;
    // A row without a date or a quantity drops out of the list, every period and the stock: what
    // is not one is told and the change stays on screen. Either side may be negative (a
    // correction) or empty, but not both.
    const auto quantidade = [](const QLineEdit* e) -> std::optional<double> {
        // Blank means no value, which is not the same as a typed 0. With Entrada blank and Saida
        // "5", entrada is left unset, saida is 5 and the check below lets the row through.
        if (e->text().trimmed().isEmpty()) return std::nullopt;
        return plat::text::converteNumero(TipoNumero::Quantidade, e->text());
    };
    CorrecaoLancamento l;
    // The row is identified by the current position of QFic, which is why leaving the row has to
    // end the change first.
    l.id = int(QFic.inteiro("ID"));
    l.data = plat::text::converteData(DBEdit2->text());
    l.historico = DBEdit3->text();
    l.entrada = quantidade(DBEdit4);
    l.saida = quantidade(DBEdit5);
    // The result is dropped: with both sides blank, the conversion is called only for its refusal
    // of an empty text, which stops the change before anything is written.
    if (!l.entrada && !l.saida) plat::text::converteNumero(TipoNumero::Quantidade, DBEdit4->text());
    // On a failure the typed values stay on screen.
    bool existe = true;
    // existe is shared by both steps: the first stores whether the row was found, and the second,
    // run once the write went through, reports a missing one. The reload then takes that row off
    // the list.
    ui::GravaOuAvisa([&] { existe = CorrigeLancamento(Logon(), l); },
                     [&] {
                         if (!existe) ui::Mensagem(kLancamentoSumiu);
                         Habilita(false);
                         // Cleared before the reload, so that the rolou handler may redraw the
                         // boxes again.
                         alterando_ = false;
                         QFic.recarrega();
                         MostraLinha();
                     });
}

void TFormAltLan2::BitBtn3Click() {
    // The question comes first; a yes with no current row deletes nothing.
    if (ConfirmaExclusao() && QFic.ativo() && QFic.linhaAtual() >= 0) {
        ui::GravaOuAvisa([&] { ExcluiLancamento(Logon(), int(QFic.inteiro("ID"))); },
                         [&] { QFic.recarrega(); });
    }
    // Runs whatever the answer was, so pressing the delete button also ends an open change, and
    // the boxes show the row that is current after the reload.
    Abandona();
}

void TFormAltLan2::BitBtn4Click() {
    close();
}
