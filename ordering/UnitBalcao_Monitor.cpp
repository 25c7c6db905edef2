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
#include <QTimer>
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
                DBGridMonitor->setRowCount(0);
            }
        });
    });
}

// Rewrites the grid in place; the row selected stays selected by its ID.
void TFormBalcao::CarregaMonitor() {
    const auto linhas = Logon().executa(
        QStringLiteral("select ID, MESA, HORA, GARCOM, PRODUTO, QUANT from COZINHA2 order by ID"));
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

void TFormBalcao::Timer5Timer() {
    if (PageControl1->currentIndex() != kPaginaMonitor) return;
    // A server away is attached to again off the window's thread: the station's keys and
    // windows answer meanwhile, and the refresh goes on once it answers.
    bool ausente = !Logon().disponivel();
    if (!ausente)
        plat::ui::IgnoraFalha("the list shows what it last read", [&] {
            try {
                CarregaMonitor();
            } catch (const plat::db::Erro& e) {
                ausente = e.servidorInacessivel();
                throw;
            }
        });
    LabelServidorMonitor->setVisible(ausente);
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
    CarregaMonitor();
}
