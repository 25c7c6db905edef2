#include "ordering/UnitBalcao.h"

#include "foundation/UnitLogon.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char* const kColunas[] = {"MESA", "HORA", "GARCOM", "PRODUTO", "QUANT"};
constexpr int kLarguras[] = {70, 262, 144, 442, 146};
constexpr int kPaginaMonitor = 3;
const QString kServidorAusente =
    QStringLiteral("Servidor sem resposta... a lista abaixo é a última lida");

}  // namespace

void TFormBalcao::montaMonitor(QWidget* pagina) {
    auto* v = new QVBoxLayout(pagina);
    v->addWidget(new QLabel(QStringLiteral(
        "Para excluir pedido na cozinha, clique no mesma na janela a baixo, e em seguida clique "
        "no botão excluir")));
    DBGridMonitor = new QTableWidget(0, 5);
    DBGridMonitor->setObjectName(QStringLiteral("DBGridMonitor"));
    DBGridMonitor->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridMonitor->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridMonitor->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont titulo(QStringLiteral("Arial"), 9, QFont::Bold);
    DBGridMonitor->horizontalHeader()->setFont(titulo);
    for (int i = 0; i < 5; ++i) {
        DBGridMonitor->setHorizontalHeaderItem(
            i, new QTableWidgetItem(QString::fromLatin1(kColunas[i])));
        DBGridMonitor->setColumnWidth(i, kLarguras[i]);
    }
    // The given widths add up to more than a 1024-pixel screen: the product takes the room that
    // is left, so that every column, the quantity included, stays in sight.
    DBGridMonitor->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    LabelServidorMonitor = new QLabel(kServidorAusente);
    LabelServidorMonitor->setObjectName(QStringLiteral("LabelServidorMonitor"));
    LabelServidorMonitor->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    LabelServidorMonitor->hide();
    v->addWidget(LabelServidorMonitor);
    v->addWidget(DBGridMonitor, 1);
    BtExcluiMonitor = new QPushButton(QStringLiteral("Excluir Pedido Cozinha Selecionado"));
    BtExcluiMonitor->setObjectName(QStringLiteral("BtExcluiMonitor"));
    v->addWidget(BtExcluiMonitor);
    plat::ui::Liga(BtExcluiMonitor, &QPushButton::clicked, this, &TFormBalcao::ExcluiMonitorClick);
    // Entering the page loads the list, leaving it closes it.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int atual) {
        plat::ui::Guarda([this, atual] {
            if (atual == kPaginaMonitor) {
                monitorAberto_ = true;
                CarregaMonitor();
            } else if (monitorAberto_) {
                monitorAberto_ = false;
                leituraMonitor_.reset();
                releMonitor_ = false;
                DBGridMonitor->setRowCount(0);
            }
        });
    });
    // Its attachment goes with the window; a read still waiting on a server is not waited for.
    connect(this, &QDialog::finished, this, [this] { leituraMonitor_.reset(); });
}

// The read runs on an attachment of its own, off the window's thread: a server that stops
// answering holds that thread, and the station's keys and windows answer meanwhile.
bool TFormBalcao::CarregaMonitor() {
    if (!leituraMonitor_)
        leituraMonitor_ = std::make_unique<plat::db::LeituraEmFundo>(Logon().opcoes());
    return leituraMonitor_->le(
        [](plat::db::Conexao& c) {
            return c.executa(QStringLiteral(
                "select ID, MESA, HORA, GARCOM, PRODUTO, QUANT from COZINHA2 order by ID"));
        },
        [this](const plat::db::LeituraEmFundo::Resposta& r) {
            plat::ui::Guarda([&] { monitorLido(r); });
        });
}

void TFormBalcao::monitorLido(const plat::db::LeituraEmFundo::Resposta& r) {
    if (!monitorAberto_) return;
    // Read before a deletion here: the list as it is now comes next.
    if (releMonitor_) {
        releMonitor_ = false;
        CarregaMonitor();
        return;
    }
    bool ausente = false;
    plat::ui::IgnoraFalha("the list shows what it last read", [&] {
        try {
            mostraMonitor(r.valor());
        } catch (const plat::db::Erro& e) {
            ausente = e.servidorInacessivel();
            throw;
        }
    });
    LabelServidorMonitor->setVisible(ausente);
}

// Rewrites the grid in place; the row selected stays selected by its ID.
void TFormBalcao::mostraMonitor(const plat::db::Resultado& linhas) {
    const int atual = DBGridMonitor->currentRow();
    const QVariant escolhido = atual >= 0 && DBGridMonitor->item(atual, 0)
                                   ? DBGridMonitor->item(atual, 0)->data(Qt::UserRole)
                                   : QVariant();
    const int n = int(linhas.linhas().size());
    DBGridMonitor->setRowCount(n);
    int seleciona = -1;
    for (int r = 0; r < n; ++r) {
        const auto& l = linhas.linhas()[size_t(r)];
        for (int c = 0; c < 5; ++c) {
            const QVariant v = l.at(c + 1);
            const QString texto =
                c == 4 ? plat::text::formataFloat(QStringLiteral("0.###"), v.toDouble())
                       : v.toString();
            QTableWidgetItem* item = DBGridMonitor->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                DBGridMonitor->setItem(r, c, item);
            }
            if (item->text() != texto) item->setText(texto);
        }
        DBGridMonitor->item(r, 0)->setData(Qt::UserRole, l.at(0));
        if (escolhido.isValid() && l.at(0) == escolhido) seleciona = r;
    }
    if (seleciona >= 0 && seleciona != DBGridMonitor->currentRow())
        DBGridMonitor->setCurrentCell(
            seleciona, DBGridMonitor->currentColumn() < 0 ? 0 : DBGridMonitor->currentColumn());
}

// A tick while the last read still runs is skipped.
void TFormBalcao::Timer5Timer() {
    if (PageControl1->currentIndex() != kPaginaMonitor) return;
    CarregaMonitor();
}

void TFormBalcao::ExcluiMonitorClick() {
    const int atual = DBGridMonitor->currentRow();
    if (atual < 0 || !DBGridMonitor->item(atual, 0)) return;
    // Noted before asking: the refresh runs while the question is open and may move the row.
    const QVariant id = DBGridMonitor->item(atual, 0)->data(Qt::UserRole);
    if (plat::ui::Mensagem(QStringLiteral("Deseja Excluir Este Registro ?"),
                           QStringLiteral("Excluir"), plat::ui::Icone::Pergunta,
                           plat::ui::Sim | plat::ui::Nao, plat::ui::Nao) != plat::ui::Sim)
        return;
    Logon().executa(QStringLiteral("delete from COZINHA2 where ID = ?"), {id});
    if (monitorAberto_ && !CarregaMonitor()) releMonitor_ = true;
}
