#include "ordering/UnitBalcao.h"

#include "foundation/Config.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "ordering/UnitBalcao_Interno.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

// Buttons per row read the panels' widths: a page just made current must be laid out first.
void TFormBalcao::assentaPaginas() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void TFormBalcao::limpaPainel(QScrollArea* painel, QVector<QToolButton*>& lista) {
    qDeleteAll(lista);
    lista.clear();
    painel->widget()->resize(0, 0);
}

QToolButton* TFormBalcao::botaoMapa(QScrollArea* painel, const QToolButton* modelo,
                                    const QString& legenda, int n, int porLinha, int passo,
                                    int lado) {
    auto* b = new QToolButton(painel->widget());
    b->setFixedSize(lado, lado);
    b->setFont(modelo->font());
    b->setToolButtonStyle(modelo->toolButtonStyle());
    b->setIcon(modelo->icon());
    b->setIconSize(modelo->iconSize());
    plat::ui::SemFoco(b);
    balcao::DefineLegenda(b, legenda);
    const QPoint p = PosicaoGrade(n, porLinha, passo);
    b->move(p);
    QWidget* conteudo = painel->widget();
    conteudo->resize(std::max(conteudo->width(), p.x() + passo),
                     std::max(conteudo->height(), p.y() + passo));
    b->show();
    return b;
}

void TFormBalcao::BitBtn24Click() {
    assentaPaginas();
    limpaPainel(ScrollBox3, BotoesMesa);
    limpaPainel(ScrollBox2, BotoesTouch);
    limpaPainel(ScrollBox12, BotoesDelivery);
    plat::ui::IgnoraFalha("blank comandas are removed again at the next redraw", [&] {
        Logon().executa(QStringLiteral("delete from CabMesa where Mesa = ''"));
    });
    const auto linhas =
        Logon()
            .executa(QStringLiteral(
                "select c.MESA, c.STATUS, c.EDELY, (select first 1 k.NOME from CLIENTES k "
                "where k.CODIGO = c.CLIENTE) as NOME from CABMESA c order by c.MESA"))
            .linhas();
    const int pagina = PageControl2->currentIndex();
    auto liga = [this](QToolButton* b) {
        connect(b, &QToolButton::clicked, this,
                [this, b] { plat::ui::Guarda([this, b] { mensagem(b); }); });
    };
    if (pagina == 0 || pagina == 1) {
        QScrollArea* painel = pagina == 0 ? ScrollBox3 : ScrollBox2;
        QVector<QToolButton*>& lista = pagina == 0 ? BotoesMesa : BotoesTouch;
        const int porLinha = BotoesPorLinha(painel->viewport()->width(), 66, pagina == 0 ? 1 : 0);
        int n = 0;
        for (const auto& l : linhas) {
            if (l.at(2).toString() == QStringLiteral("S")) continue;
            const QToolButton* modelo = l.at(1).toInt() == 1 ? BtFechado : BtOcupado;
            lista << botaoMapa(painel, modelo, l.at(0).toString().trimmed(), ++n, porLinha, 66, 65);
            liga(lista.back());
        }
        while (n < PosicoesMapa) {
            lista << botaoMapa(painel, btlivre, QStringLiteral("."), ++n, porLinha, 66, 65);
            liga(lista.back());
        }
    } else if (pagina == 2) {
        const int porLinha = BotoesPorLinha(ScrollBox12->viewport()->width(), 76, 1);
        int n = 0;
        for (const auto& l : linhas) {
            if (l.at(2).toString() != QStringLiteral("S")) continue;
            const QToolButton* modelo = l.at(1).toInt() == 1 ? DeliveryEntrega : Delivery;
            const QString legenda = l.at(0).toString().trimmed() + QStringLiteral("\n\r") +
                                    l.at(3).toString().left(9).trimmed();
            BotoesDelivery << botaoMapa(ScrollBox12, modelo, legenda, ++n, porLinha, 76, 75);
            liga(BotoesDelivery.back());
        }
    }
}

void TFormBalcao::mensagem(QAbstractButton* botao) {
    TTabela& t = Tabela();
    travaItens(false);
    const QString legenda = balcao::Legenda(botao);
    const int cr = legenda.indexOf(QChar('\r'));
    QString numero =
        cr >= 0 ? legenda.left(legenda.lastIndexOf(QChar('\n'), cr)) : legenda.trimmed();
    const QString limpo = numero.trimmed();
    if (limpo == QStringLiteral("Livre") || limpo == QStringLiteral("LIVRE") ||
        limpo == QStringLiteral("."))
        numero.clear();
    Edit1->setText(numero);
    AtuaMesaClick();
    try {
        SoComanda(t, numero, DaComanda::Cabecalho);
        t.TabMesa.filtra(false);
    } catch (const std::exception&) {
        t.TabCabMesa.fecha();
        t.TabCabMesa.defineSql(TTabela::SqlTabCabMesa);
        t.TabCabMesa.abre();
        plat::ui::ShowMessage(QStringLiteral("  nome da mesa não é valido. ") + numero);
        return;
    }
    Label37->setText(QStringLiteral("0,00"));
    Label5->setText(FormataNumero(QStringLiteral("##0.00"), 12, 0));
    if (!t.TabCabMesa.vazio()) AtuaMesaClick();
    Edit2->clear();
    plat::ui::Foca(Edit1);
}

void TFormBalcao::MontaGrupos(QScrollArea* painel) {
    TTabela& t = Tabela();
    const bool tocavel = painel == ScrollBox7;
    QVector<QToolButton*>& lista = tocavel ? BotoesGrupo : BotoesGrupo2;
    assentaPaginas();
    limpaPainel(painel, lista);
    if (tocavel) t.CGrupo.cria();
    t.TabTipos.filtra(false);
    if (!t.TabTipos.ativo()) t.TabTipos.abre();
    const int porLinha = tocavel ? BotoesPorLinha(painel->viewport()->width(), 75, 1) : 6;
    int n = 0;
    for (t.TabTipos.primeiro(); !t.TabTipos.fim(); t.TabTipos.proximo()) {
        const QString legenda = QuebraLegenda(t.TabTipos.texto(QStringLiteral("NOME")));
        const qlonglong codigo = t.TabTipos.inteiro(QStringLiteral("CODIGO"));
        QToolButton* b = botaoMapa(painel, botoes, legenda, ++n, porLinha, 75, 74);
        b->setIcon(QIcon());
        const QString arquivo =
            PastaImagens() + QStringLiteral("/G") +
            FormataNumero(QStringLiteral("000000"), 6, double(codigo)).trimmed() +
            QStringLiteral(".jpg");
        if (QFile::exists(arquivo)) {
            const QPixmap figura = CarregaJpeg(arquivo);
            if (!figura.isNull()) {
                b->setIcon(QIcon(figura));
                b->setIconSize(QSize(48, 40));
            }
        }
        b->setProperty("codigo", codigo);
        connect(b, &QToolButton::clicked, this, [this, b, tocavel] {
            plat::ui::Guarda([this, b, tocavel] { tocavel ? mensGrupo(b) : mensGrupo2(b); });
        });
        lista << b;
        if (tocavel) {
            t.CGrupo.acrescenta();
            t.CGrupo.define(QStringLiteral("Codigo"), QString::number(codigo));
            t.CGrupo.define(QStringLiteral("Botao"), legenda);
            t.CGrupo.grava();
        }
    }
}
