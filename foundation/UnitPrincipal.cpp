/*
 * Builds the program's main window and decides who may open what. The constructor works in a fixed
 * order: tool bar and menu, database schema, settings files, login, then the F2 and F3 keys. Menu
 * rows and pictures carry a rule, a rights mask and a class name; an ordinary click goes through
 * AbreItem, where Acesso checks the rule against global rights left by the login or by an
 * authorisation prompt, and Janelas opens the window by its name. FormShow runs the steps
 * registered with RegistraInicio, and closing records the logoff once.
 */
#include "foundation/UnitPrincipal.h"

#include "foundation/Config.h"
#include "foundation/Esquema.h"
#include "foundation/Globais.h"
#include "foundation/Historico.h"
#include "foundation/Janelas.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitCalender.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitProtecao.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Teclas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <utility>

// kMenu and the picture table hold the addresses of these texts, so they must stay objects that
// live as long as the program.
const QString M1 = QStringLiteral("       Acesso não autorizado         ");
const QString M2 = QStringLiteral("     Usuario não autorizado      ");
const QString M3 = QStringLiteral("         Acesso não autorizado          ");

namespace {

// One row of the menu table. A classe that starts with a colon is a command of this window:
// montaMenu connects it directly and does not look at the row's rule, bit or message.
struct ItemMenu {
    const char* menu;
    const char* item;
    Regra regra;
    // A mask, not a position: 64 means the seventh box of the users register. Rules that go by the
    // master letter carry 0 here, as they do not read it.
    int bit;
    // Null becomes an empty text in montaMenu, and Acesso then refuses without showing a box.
    const QString* mensagem;
    const char* classe;  // window opened, or a command of this window
};

// The menu in its order; the rule, bit and message guard each item.
const ItemMenu kMenu[] = {
    {"&1-Vendas", "&A-Venda/Comanda", Regra::Livre, 0, nullptr, "TFormBalcao"},
    {"&1-Vendas", "&B-Despesas Diarias", Regra::A, 32, &M1, "TFormDesp"},
    {"&1-Vendas", "&C-Fechar/abrir novo caixa", Regra::DN, 16, &M2, "TFormAbrFec"},
    {"&1-Vendas", "&D-Cancelar Venda", Regra::DN, 128, &M2, "TFormCancel"},
    {"&1-Vendas", "&E-Altera Lancamento", Regra::ESilenciosa, 2, nullptr, "TFormAltLan"},
    {"&1-Vendas", "&G-Sair do Programa", Regra::Livre, 0, nullptr, ":sair"},
    {"&2-Relatorios", "&A-Relatório de Cancelamento de Comandas", Regra::Livre, 0, nullptr,
     "TFormRelCan"},
    {"&2-Relatorios", "&B-Encerramento do Dia", Regra::F, 64, &M1, "TFormFecha"},
    {"&2-Relatorios", "&C-Faturamento por Periodo", Regra::D, 64, &M2, "TFormFecMes"},
    {"&2-Relatorios", "&D-Movimento por Cliente/Periodo", Regra::D, 64, &M2, "TFormFicCli"},
    {"&2-Relatorios", "&E-Relatório de vendas p/Garcom", Regra::Livre, 0, nullptr,
     "TFormRelVenGar"},
    {"&2-Relatorios", "&F-Venda do Dia", Regra::D, 64, &M2, "TFormVenDia"},
    {"&2-Relatorios", "&G-Comissão por venda", Regra::B, 0, &M2, "TFormComGar"},
    {"&2-Relatorios", "&H-Taxa de Serviço / Garçon", Regra::B, 0, &M2, "TFormComissao"},
    {"&2-Relatorios", "&I-Relatorio / Couver", Regra::B, 0, &M2, "TFormRelCou"},
    {"&2-Relatorios", "&L-Listagem  Abertura de Caixa", Regra::E, 16, &M2, "TFormListAber"},
    {"&2-Relatorios", "&M-Listagem de Sangrias/Reforço", Regra::E, 16, &M2, "TFormListSang"},
    {"&2-Relatorios", "&N-Relatorio de Despesas", Regra::Livre, 0, nullptr, "TFormRelDesp"},
    {"&2-Relatorios", "&O-Relatório de produtos vencidos", Regra::Livre, 0, nullptr,
     "TFormDatValid"},
    {"&2-Relatorios", "&P-Tabela de Venda", Regra::B, 0, &M2, "TFormVenda"},
    {"&3-Relatórios", "&A-Relatório de produtos mais vendidos", Regra::Livre, 0, nullptr,
     "TFormRelSaiABC"},
    {"&3-Relatórios", "&B-Fechamento Analitico (dia)", Regra::DN, 16, &M2, "TFormFecAnalitico"},
    {"&3-Relatórios", "&C-Relatório p/Fornecedor", Regra::Livre, 0, nullptr, "TFormEstFor"},
    {"&3-Relatórios", "&D-Relatório de saida p/cliente", Regra::Livre, 0, nullptr, "TFormBalCli"},
    {"&3-Relatórios", "&P-Kits mais vendidos", Regra::Livre, 0, nullptr, "TFormKitVend"},
    {"&3-Relatórios", "&I-Listagem de Clientes", Regra::Livre, 0, nullptr, "TFormRelCli"},
    {"&3-Relatórios", "&J-Listagem de Fornecedor", Regra::Livre, 0, nullptr, "TFormRelFor"},
    {"&3-Relatórios", "&L-Produtos vendidos Garcom/Categoria", Regra::Livre, 0, nullptr,
     "TFormVendGarcom"},
    {"&3-Relatórios", "&P-Apura Resultado", Regra::B, 0, &M2, "TFormApura"},
    {"&3-Relatórios", "&R-Rel. Aniver/Casament Clientes", Regra::Livre, 0, nullptr,
     "TFormRelAniCas"},
    {"&3-Relatórios", "&V-Mala Direta (Etiquetas)", Regra::Livre, 0, nullptr, "TFormMalaDir"},
    {"&3-Relatórios", "&S-Etiqueta Cod de Barra", Regra::Livre, 0, nullptr, "TFormEtiqueta"},
    {"&4-Delivery", "&A-Cadastro de Entregadores", Regra::D, 8, &M1, "TFormEntregador"},
    {"&4-Delivery", "&B-Prestação de Contas (entregas)", Regra::D, 32, &M1, "TFormPCEDelivere"},
    {"&4-Delivery", "&C-Comissão de Entrega", Regra::D, 8, &M1, "TFormEntCom"},
    {"&4-Delivery", "&D-Cad. taxa de Entrega", Regra::D, 8, &M1, "TFormTaxaEnt"},
    {"&4-Delivery", "&E-Resumo das Entregas", Regra::Livre, 0, nullptr, "TformResDeli"},
    {"&4-Delivery", "&F-Vendas do Dia (Delivery)", Regra::D, 64, &M2, "TFormVenDiaDely"},
    {"&5-Funcionarios", "&A-Cadastro de Profissionais", Regra::E, 8, &M2, "TFormVendedor"},
    {"&5-Funcionarios", "&B-Controle de Vales (Debito/Crédito)", Regra::D, 8, &M1,
     "TFormDebCreFunc"},
    {"&5-Funcionarios", "&C-Ficha de Movimento", Regra::Livre, 0, nullptr, "TFormValeFic"},
    {"&6-Cadastros", "&A-Cadastro da Empresa", Regra::B, 0, &M2, "TFormEmpresa"},
    {"&6-Cadastros", "&B-Cadastro de Clientes", Regra::A, 8, &M1, "TFormCliente"},
    {"&6-Cadastros", "&C-Cadastro de Produtos", Regra::A, 1, &M1, "TFormProd"},
    {"&6-Cadastros", "&D-Cadastro de Fornecedores", Regra::A, 8, &M1, "TFormForne"},
    {"&6-Cadastros", "&F-Grupos/Categorias dos Produtos", Regra::B, 0, &M2, "TFormTipos"},
    {"&6-Cadastros", "&G-Complementos dos pedidos", Regra::B, 0, &M2, "TFormComplemento"},
    {"&6-Cadastros", "&X-Formas de Pagamentos", Regra::Livre, 0, nullptr, "TFormFPaga"},
    {"&6-Cadastros", "&H-Composição de Pratos/Drinks", Regra::Livre, 0, nullptr, "TFormKit"},
    {"&6-Cadastros", "&I-Cadastro de Usúarios Acesso ao Sistema", Regra::C, 0, &M2, "TFormManSen"},
    {"&6-Cadastros", "&J-Configuracao do Programa", Regra::C, 0, &M2, "TFormConfSis"},
    {"&6-Cadastros", "&L-Exportar Arquivos para Excel", Regra::Livre, 0, nullptr, "TFormExpExcel"},
    {"&7-Estoque", "&A-Imprmir Estoque", Regra::A, 2, &M1, "TFormImpRap"},
    {"&7-Estoque", "&M-Balancete Mensal", Regra::A, 2, &M1, "TFormBalMen"},
    {"&7-Estoque", "&B-Movimenta Estoque (Entradas/Saidas)", Regra::A, 2, &M1, "TFormMovEst"},
    {"&7-Estoque", "&C-Ficha de Movimento (produto)", Regra::A, 2, &M1, "TFormFicMov2"},
    {"&7-Estoque", "&D-Relatorio Estoque Minimo", Regra::E, 2, &M3, "TFormEstMin"},
    {"&7-Estoque", "&E-Listagem de Codigo Cadastrados", Regra::Livre, 0, nullptr, "TFormListGeral"},
    {"&7-Estoque", "&G-Relatório de Entrada", Regra::A, 2, &M1, "TFormEntrada"},
    {"&7-Estoque", "&H-Relatorio de Saida", Regra::A, 2, &M1, "TFormRelSai"},
    {"&7-Estoque", "&M-Controle de Compras / Pedidos", Regra::A, 2, &M1, "TFormCompras"},
    {"&8-C/Pagar", "&A-Titulos  (Cad/Alt/Bai)", Regra::DN, 4, &M2, "TFormCadDupX"},
    {"&8-C/Pagar", "&B-Ficha de movimento (Fornecedor)", Regra::Livre, 0, nullptr, "TFormFicMovX"},
    {"&8-C/Pagar", "&C-Titulos Baixados", Regra::Livre, 0, nullptr, "TFormRelBaixaX"},
    {"&8-C/Pagar", "&D-Titulos Emitidos", Regra::Livre, 0, nullptr, "TFormRelEmiX"},
    {"&8-C/Pagar", "&E-Titulos por Periodo", Regra::Livre, 0, nullptr, "TFormRelPeriodoX"},
    {"&8-C/Pagar", "&F-Titulos p/fornecedor", Regra::Livre, 0, nullptr, "TFormRelPorCliX"},
    {"&9-C/Receber", "&A-Duplicatas (Cad/Alt/Bai)", Regra::DN, 4, &M3, "TFormCadDup"},
    {"&9-C/Receber", "&B-Listagem de Debitos Clientes", Regra::E, 4, &M3, "TFormRelBaixa"},
    {"&9-C/Receber", "&C-Listagem C/Corrente Cliente", Regra::E, 4, &M3, "TFormRelEmi"},
    {"&9-C/Receber", "&D-Listagem vendas c/produtos por clientes", Regra::Livre, 0, nullptr,
     "TFormDeb"},
    {"&0-Setup", "&X-Altera Imagem Central do Sistema", Regra::Livre, 0, nullptr, ":imagem"},
    {"&0-Setup", "&B-Atualiza Preços (Custo/Venda)", Regra::Livre, 0, nullptr, "TFormAtuPreco"},
    {"&0-Setup", "&R-Configuração da Rede (IP do Servidor)", Regra::Livre, 0, nullptr,
     "TFormSetupRede"},
    {"&0-Setup", "&F-Limpar Arquivos (excluir caixas)", Regra::C, 0, &M2, "TFormLimpa"},
    {"&0-Setup", "&G-Copia de Segurança (Backup)", Regra::Livre, 0, nullptr, ":backup"},
    {"&0-Setup", "&H-Copia de Segurança (Restore)", Regra::Livre, 0, nullptr, ":backup"},
    {"&0-Setup", "&L-Histórico de Login/Logoff", Regra::C, 0, &M2, "TFormHistQui"},
    {"&0-Setup", "&X-Configura Terminal", Regra::Livre, 0, nullptr, ":terminal"},
    {"&Sair", "&A-Sair do Programa", Regra::Livre, 0, nullptr, ":sair"},
};

// Our own simple pictures for the tool bar: a rounded tile with a word.
QIcon desenhaFigura(const QString& texto, const QColor& cor) {
    QPixmap pm(103, 106);
    // A new pixmap holds undefined pixels, so it is cleared before painting; the corners outside
    // the rounded tile stay transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(cor);
    p.setPen(QPen(cor.darker(140), 2));
    // The tile leaves 4 pixels free on each side (4 + 95 + 4 = 103 and 4 + 98 + 4 = 106), which
    // gives the 2-pixel border room without being cut.
    p.drawRoundedRect(QRectF(4, 4, 95, 98), 14, 14);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Liberation Sans"), 11, QFont::Bold);
    p.setFont(f);
    p.drawText(QRectF(4, 4, 95, 98), Qt::AlignCenter | Qt::TextWordWrap, texto);
    return QIcon(pm);
}

}  // namespace

// The process connection must be set before this runs, because Logon() throws when there is none.
// The constructor also completes when the login was given up, so the creator has to ask
// LoginAbandonado afterwards.
TFormPrincipal::TFormPrincipal(QWidget* parent) : QMainWindow(parent) {
    setObjectName("TFormPrincipal");
    setWindowTitle(".: Marondo 16-013 :.");
    auto* centro = new QWidget;
    centro->setStyleSheet(QStringLiteral("background: white;"));
    auto* v = new QVBoxLayout(centro);
    v->setContentsMargins(8, 8, 8, 0);
    // Creates the buttons that the loop below puts into the bar, so it has to come first.
    montaFerramentas();
    auto* barra = new QHBoxLayout;
    barra->setSpacing(1);
    for (QToolButton* b :
         {Image4, Image6, Image7, Image8, Image9, Image10, Image12, Image13, Image3})
        barra->addWidget(b);
    barra->addStretch();
    v->addLayout(barra);
    Image1 = new QLabel;
    Image1->setAlignment(Qt::AlignCenter);
    // With the size ignored, the scaled picture does not feed back into the layout. Otherwise the
    // label would ask for at least the size of its pixmap, and the window could not be made
    // smaller again.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The label's own resize events are needed: they reach eventFilter, which fits the picture
    // again.
    Image1->installEventFilter(this);
    v->addWidget(Image1, 1);
    PanelData = new QFrame;
    PanelData->setFrameShape(QFrame::Box);
    auto* pv = new QVBoxLayout(PanelData);
    for (const QString& l : {QStringLiteral("O formato da data em seu computador"),
                             QStringLiteral("precisa ser corrigido."),
                             QStringLiteral("O formato correto é DD/MM/AA, "),
                             QStringLiteral("os passos para resolver esse problema "),
                             QStringLiteral("são os seguintes:"),
                             QStringLiteral("Iniciar , Configurações , Painel de Controle"),
                             QStringLiteral("selecionar \"opções regionais e de idioma\""),
                             QStringLiteral("selecionar pesonalizado.. Data.. e selecionar"),
                             QStringLiteral("o formato DD/MM/AA.")})
        pv->addWidget(new QLabel(l));
    PanelData->hide();
    v->addWidget(PanelData);
    Memo1 = new QPlainTextEdit(centro);
    Memo1->hide();
    setCentralWidget(centro);
    LabelOperador = new QLabel("OPERADOR");
    statusBar()->addWidget(LabelOperador);
    montaMenu();

    // 1. The schema before anything reads a table.
    AtualizaEsquema(Logon());
    // 2. The workstation number beside the program.
    NumTerminal = QStringLiteral("01");
    const QString terminal = PastaTessmor() + QStringLiteral("/terminal.ini");
    if (QFile::exists(CaminhoConfig(terminal))) NumTerminal = LeLinhaConfig(terminal, 0);
    // 3-4. Title; dates are always formatted dd/mm/yy by our own routines.
    QApplication::setApplicationName(QStringLiteral("Calvira 16"));
    // 5. The central picture; a missing or unreadable file leaves it empty.
    const QString logo = LeLinhaConfig(QStringLiteral("templogo.ini"), 0);
    // The path is the one AlteraImagemCentral saved. A failure is passed over here, unlike in
    // CarregaImagemCentral, so that a moved picture does not stop the program from starting.
    if (!logo.isEmpty() && QFile::exists(logo)) {
        const QImage img = QImageReader(logo).read();
        if (!img.isNull()) MostraImagemCentral(img);
    }
    // 6. Our formatting does not depend on the system's separator, so the check always
    // passes; the panel stays for the record.
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yy")).trimmed();
    // The size is tested first, which keeps the two index reads within the text. A date such as
    // 05/03/24 has 8 characters, with the slashes at 2 and 5.
    if (hoje.size() != 8 || hoje[2] != u'/' || hoje[5] != u'/') PanelData->show();
    // 7-8. Printer type and its pitch sequence.
    TipoImpressora = QStringLiteral("0");
    const QString tsm = PastaTessmor() + QStringLiteral("/TSMSETUP.INI");
    // Lines count from 0, so the printer type is the second line of the file.
    if (QFile::exists(CaminhoConfig(tsm))) TipoImpressora = LeLinhaConfig(tsm, 1);
    // Only the exact text "1" selects the escape sequence; the default "0" and anything else get
    // the single byte 0x12.
    CodigoImpNormal =
        TipoImpressora == QStringLiteral("1") ? QByteArray("\x1b(s10h") : QByteArray(1, '\x12');
    // 9-10. Login.
    {
        // The block ends the login window's life before the rest of the start goes on. Its result
        // is read from the globals UsuarioLogin and MasterLogin, not from the form.
        TFormProtecao login;
        plat::ui::ExecutaModal(login);
    }
    ::OperadorAtual = UsuarioLogin;
    MasterUsuario = MasterLogin;
    // 11-12.
    LabelOperador->setText("Operador: " + ::OperadorAtual +
                           "    /    F2-Calculadora  F3-Calendario");
    // F2 and F3 act in every window, modal ones included.
    teclas_ = std::make_unique<plat::ui::TrocaTeclas>(
        plat::ui::Teclas::DoPrograma([this](QKeyEvent& k) { TeclaPrincipal(k); }));
}

TFormPrincipal::~TFormPrincipal() = default;

// The constructor copies UsuarioLogin into this global after the login box, so an empty name means
// that nobody logged in.
bool TFormPrincipal::LoginAbandonado() const {
    return ::OperadorAtual.isEmpty();
}

void TFormPrincipal::montaFerramentas() {
    auto figura = [this](const QString& texto, const QColor& cor) {
        auto* b = new QToolButton;
        b->setIcon(desenhaFigura(texto, cor));
        b->setIconSize(QSize(103, 106));
        b->setFixedSize(103, 106);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        plat::ui::SemFoco(b);
        // The parent owns the button from the start; the layout later moves it under the central
        // widget.
        b->setParent(this);
        return b;
    };
    Image4 = figura("Vendas", QColor(0x2e, 0x7d, 0x32));
    Image6 = figura("Caixa", QColor(0x15, 0x65, 0xc0));
    Image7 = figura("Produtos", QColor(0x6a, 0x1b, 0x9a));
    Image8 = figura("Clientes", QColor(0x00, 0x83, 0x8f));
    Image9 = figura("Fechamento do Dia", QColor(0xef, 0x6c, 0x00));
    Image10 = figura("Estoque", QColor(0x55, 0x8b, 0x2f));
    Image12 = figura("Caixa / C.Corrente", QColor(0x45, 0x5a, 0x64));
    Image13 = figura("Despesas", QColor(0xc6, 0x28, 0x28));
    Image3 = figura("Sair", QColor(0x42, 0x42, 0x42));

    struct Figura {
        QToolButton* botao;
        Regra regra;
        int bit;
        const QString* msg;
        const char* classe;
    };
    // These rules stand apart from those in kMenu and can differ for the same window: TFormFecha
    // goes by D here and by F in the menu. A change of rights has to be made in both places.
    // Image13 and Image3 are left out because the first also checks the cash register and the
    // second just closes the window.
    const Figura figuras[] = {
        {Image4, Regra::Livre, 0, nullptr, "TFormBalcao"},
        {Image6, Regra::DN, 16, &M2, "TFormAbrFec"},
        {Image7, Regra::A, 1, &M1, "TFormProd"},
        {Image8, Regra::A, 8, &M1, "TFormCliente"},
        {Image9, Regra::D, 64, &M1, "TFormFecha"},
        {Image10, Regra::A, 2, &M1, "TFormMovEst"},
        {Image12, Regra::Livre, 0, nullptr, "TFormBan"},
    };
    for (const Figura& f : figuras) {
        const QString classe = QString::fromLatin1(f.classe);
        f.botao->setProperty("classe", classe);
        // A class that Janelas does not know gives a disabled picture instead of a click that
        // cannot open anything.
        f.botao->setEnabled(Janelas::Existe(classe));
        // The click comes long after this local table is gone, so the handler takes copies of the
        // fields. The inner lambda can capture by reference because Guarda runs it within the
        // click.
        const Regra r = f.regra;
        const int bit = f.bit;
        const QString msg = f.msg ? *f.msg : QString();
        connect(f.botao, &QToolButton::clicked, this, [this, r, bit, msg, classe] {
            plat::ui::Guarda([&] { AbreItem(r, bit, msg, classe); });
        });
    }
    Image13->setProperty("classe", QStringLiteral("TFormDesp"));
    Image13->setEnabled(Janelas::Existe("TFormDesp"));
    Image3->setProperty("classe", QStringLiteral(":sair"));
    plat::ui::Liga(Image13, &QToolButton::clicked, this, &TFormPrincipal::Image13Click);
    connect(Image3, &QToolButton::clicked, this, &QMainWindow::close);
}

void TFormPrincipal::montaMenu() {
    QMenu* atual = nullptr;
    QString nomeAtual;
    for (const ItemMenu& m : kMenu) {
        const QString menu = QString::fromUtf8(m.menu);
        // A new menu starts whenever the title differs from the previous row's, so rows of one
        // menu must stay together in kMenu. A row placed further down would create a second menu
        // with the same title.
        if (menu != nomeAtual) {
            atual = menuBar()->addMenu(menu);
            nomeAtual = menu;
        }
        const QString classe = QString::fromLatin1(m.classe);
        QAction* a = atual->addAction(QString::fromUtf8(m.item));
        a->setData(classe);
        // The key is the title and the item text exactly as in the table, ampersands included;
        // Item looks them up in that form.
        itens_.emplace_back(menu + u'|' + QString::fromUtf8(m.item), a);
        const Regra r = m.regra;
        const int bit = m.bit;
        const QString msg = m.mensagem ? *m.mensagem : QString();
        if (classe == ":sair") {
            // Closing the window rather than quitting directly sends the exit through closeEvent,
            // which records the logoff.
            connect(a, &QAction::triggered, this, &QMainWindow::close);
        } else if (classe == ":imagem") {
            plat::ui::Liga(a, &QAction::triggered, this, &TFormPrincipal::AlteraImagemCentral);
        } else if (classe == ":backup") {
            plat::ui::Liga(a, &QAction::triggered, this, &TFormPrincipal::AvisoBackup);
        } else if (classe == ":terminal") {
            plat::ui::Liga(a, &QAction::triggered, this, &TFormPrincipal::ConfiguraTerminal);
        } else {
            a->setEnabled(Janelas::Existe(classe));
            const bool clienteNovoEmBranco = classe == "TFormCliente";
            // Captured by value, since the loop's variables are gone by the time the item is
            // chosen.
            connect(a, &QAction::triggered, this, [=, this] {
                plat::ui::Guarda([&] {
                    // The register opens for ordinary use from the menu.
                    if (clienteNovoEmBranco) CodigoClienteNovo.clear();
                    AbreItem(r, bit, msg, classe);
                });
            });
        }
    }
}

// Both texts need their ampersands and prefixes, for example "&1-Vendas" and "&A-Venda/Comanda".
// The result is null when no row matches, so the caller has to test it.
QAction* TFormPrincipal::Item(const QString& menu, const QString& item) const {
    for (const auto& [chave, a] : itens_)
        if (chave == menu + u'|' + item) return a;
    return nullptr;
}

// Returns true when the window may open. PedeAutorizacao leaves its answer in DireitosAutorizador
// and MasterAutorizador, which is why they are cleared before a prompt whose answer is read: a
// cancelled prompt must not pass on an earlier authorisation.
bool TFormPrincipal::Acesso(Regra regra, int bit, const QString& mensagem) {
    auto recusa = [&] {
        if (!mensagem.isEmpty()) plat::ui::ShowMessage(mensagem);
        return false;
    };
    switch (regra) {
        case Regra::Livre:
            return true;
        // The last authorisation alone would let one answered prompt unlock these items for
        // the rest of the run: they ask as rule A does.
        case Regra::E:
        case Regra::ESilenciosa:
        case Regra::A:
            // The user's own right is enough and spares the prompt. With rights 33 (32 + 1), the
            // expenses item with mask 32 opens at once, while a stock item with mask 2 goes on to
            // ask.
            if (TestaBit(DireitosUsuario, bit) == "S") return true;
            DireitosAutorizador = 0;
            PedeAutorizacao();
            if (TestaBit(DireitosAutorizador, bit) == "S") return true;
            // Has to come before recusa, so that this rule refuses without a message whatever text
            // the caller passed.
            if (regra == Regra::ESilenciosa) return false;
            return recusa();
        case Regra::B:
            // No prompt here: only the master letter of the logged-in user counts, and nobody else
            // can authorise the item on the spot.
            return MasterUsuario == QStringLiteral("S") || recusa();
        case Regra::BC:
            return MasterUsuario == QStringLiteral("S") || MasterUsuario == QStringLiteral("C") ||
                   recusa();
        case Regra::C:
            // The prompt comes up even when a master is logged in. Starting from "N" means that
            // only an answer given now can open the item.
            MasterAutorizador = QStringLiteral("N");
            DireitosAutorizador = 0;
            PedeAutorizacao();
            return MasterAutorizador == QStringLiteral("S") || recusa();
        case Regra::DN:
            // The same as D, except that the master letter of an earlier authorisation is dropped
            // too. D and DN do not look at the user's own rights: they ask each time and test the
            // mask of whoever answered.
            MasterAutorizador = QStringLiteral("N");
            [[fallthrough]];
        case Regra::D:
            DireitosAutorizador = 0;
            PedeAutorizacao();
            return TestaBit(DireitosAutorizador, bit) == "S" || recusa();
        case Regra::F:
            PedeAutorizacao();
            // This rule tests the fixed mask 64 and ignores the bit it was given, so another value
            // in the table would have no effect on it.
            if (TestaBit(DireitosUsuario, 64) == "S") return true;
            DireitosAutorizador = 0;
            PedeAutorizacao();
            return TestaBit(DireitosAutorizador, 64) == "S" || recusa();
    }
    // Reached only by a value with no case above, which is refused without a message.
    return false;
}

void TFormPrincipal::AbreItem(Regra regra, int bit, const QString& mensagem,
                              const QString& classe) {
    // Windows with keys of their own leave the main window's handler to be put back.
    const plat::ui::Teclas minhas = plat::ui::TeclasAtuais();
    // The destructor puts the keys back on each way out: after the window, after a refusal and
    // when an exception passes through. It is set up before Acesso because the authorisation
    // prompt may change the keys as well.
    struct Restaura {
        plat::ui::Teclas m;
        ~Restaura() { plat::ui::DefineTeclas(m); }
    } restaura{minhas};
    if (!Acesso(regra, bit, mensagem)) return;
    Janelas::Abre(classe);
}

void TFormPrincipal::Image13Click() {
    // The expenses picture also wants an open cash register.
    const plat::ui::Teclas minhas = plat::ui::TeclasAtuais();
    // Rule D asks for an authorisation on each click, while the menu row for the same window goes
    // by rule A and accepts the user's own right.
    if (!Acesso(Regra::D, 32, M1)) return;
    // A result of 0 stands for no open register. The test follows the access check, so somebody
    // without the right is not told the state of the register.
    if (CaixaAtual(Logon()) == 0) {
        plat::ui::ShowMessage("|         Caixa Fechado, Abrir primeiro o caixa      |");
        return;
    }
    Janelas::Abre("TFormDesp");
    plat::ui::DefineTeclas(minhas);
}

namespace {

// The list is created on the first call, so a step registered during static initialisation, before
// main, finds it ready whatever the order of the source files.
std::vector<std::pair<QString, std::function<void()>>>& PassosDeInicio() {
    static std::vector<std::pair<QString, std::function<void()>>> passos;
    return passos;
}

}  // namespace

// Steps run in the order of their first registration. Registering a name again replaces its step
// but keeps its place, so a step is never run twice under one name.
void RegistraInicio(const QString& nome, std::function<void()> passo) {
    for (auto& [n, p] : PassosDeInicio())
        if (n == nome) {
            p = std::move(passo);
            return;
        }
    PassosDeInicio().emplace_back(nome, std::move(passo));
}

// A step must not register a new name while this runs: the vector could grow and move under the
// loop.
void ExecutaInicio() {
    // Each on its own: one that fails is told and keeps none of the others from running.
    for (const auto& [nome, passo] : PassosDeInicio()) plat::ui::Guarda(passo);
}

void TFormPrincipal::FormShow() {
    ExecutaInicio();
    // 256 is 1 << 8, the ninth box of the users register.
    if (TestaBit(DireitosAutorizador, 256) == "S") {
        // A sales-only user works in the order screen alone; closing it ends the program.
        if (Janelas::Existe("TFormBalcao")) Janelas::Abre("TFormBalcao");
        fechado_ = true;  // no logoff row on this road
        // This only asks the event loop to end; FormShow still returns normally first.
        QApplication::exit(0);
    }
}

void TFormPrincipal::FormClose() {
    if (fechado_) return;
    // Set before the write, so a failing one is tried once and a second close does not add another
    // row.
    fechado_ = true;
    try {
        RegistraHistorico(UsuarioLogin, QStringLiteral("Saiu Programa"));
    } catch (const plat::db::Erro& e) {
        // Ending on a signal shows no box: the reason must be left somewhere.
        std::fprintf(stderr, "Calvira 16: a saída do programa não foi registrada: %s\n", e.what());
        // Passed on to Guarda in closeEvent, which can tell the user when there is a screen to do
        // it on.
        throw;
    }
}

// The event is accepted after Guarda whatever became of the history row: a database failure must
// not keep the window from closing.
void TFormPrincipal::closeEvent(QCloseEvent* e) {
    plat::ui::Guarda([this] { FormClose(); });
    e->accept();
}

void TFormPrincipal::TeclaPrincipal(QKeyEvent& k) {
    // A key held down repeats, and without this test each repeat would call the calculator or the
    // calendar again.
    if (k.isAutoRepeat()) return;
    if (k.key() == Qt::Key_F2) {
        MostraCalculadora();
    } else if (k.key() == Qt::Key_F3) {
        MostraCalendario();
    }
}

void TFormPrincipal::CarregaImagemCentral(const QString& arquivo) {
    QImageReader leitor(arquivo);
    const QImage img = leitor.read();
    // Thrown before anything is replaced, so the picture on show stays. AlteraImagemCentral
    // depends on this to avoid saving the path of a file that cannot be read.
    if (img.isNull()) throw std::runtime_error(leitor.errorString().toStdString());
    MostraImagemCentral(img);
}

// Keeps the picture at full size; the label only ever receives a scaled copy of it.
void TFormPrincipal::MostraImagemCentral(const QImage& img) {
    imagem_ = QPixmap::fromImage(img);
    AjustaImagemCentral();
}

// Scaled from the original each time, so growing the window never enlarges a shrunk copy.
void TFormPrincipal::AjustaImagemCentral() {
    // Nothing to do without a picture or while the label has no area; a later resize event comes
    // back here. The proportions are kept: an 800 x 600 picture in a 400 x 400 label becomes 400 x
    // 300.
    if (imagem_.isNull() || Image1->width() <= 0 || Image1->height() <= 0) return;
    Image1->setPixmap(
        imagem_.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool TFormPrincipal::eventFilter(QObject* alvo, QEvent* e) {
    if (alvo == Image1 && e->type() == QEvent::Resize) AjustaImagemCentral();
    // The event is passed on rather than consumed, so the label still handles its own resize.
    return QMainWindow::eventFilter(alvo, e);
}

// Asks for a master here because montaMenu connects this command without calling Acesso. The steps
// match rule C: both results are cleared, the prompt is shown and only a fresh "S" goes on.
void TFormPrincipal::ConfiguraTerminal() {
    MasterAutorizador = QStringLiteral("N");
    DireitosAutorizador = 0;
    PedeAutorizacao();
    if (MasterAutorizador != QStringLiteral("S")) {
        plat::ui::ShowMessage(M2);
        return;
    }
    const QString arquivo = PastaTessmor() + QStringLiteral("/terminal.ini");
    if (QFile::exists(CaminhoConfig(arquivo))) {
        const QStringList linhas = {LeLinhaConfig(arquivo, 0)};
        // A null line leaves the number in use as it is; an empty one is taken over.
        if (!linhas[0].isNull()) NumTerminal = linhas[0];
    }
    QInputDialog caixa(this);
    caixa.setObjectName("InputBoxTerminal");
    caixa.setWindowTitle("Terminal");
    caixa.setLabelText("Entre com o numero desse terminal");
    caixa.setTextValue(NumTerminal);
    // Cancelling falls back to the current number and goes through the same steps, so the file is
    // written in that case too.
    const QString texto =
        plat::ui::ExecutaModal(caixa) == QDialog::Accepted ? caixa.textValue() : NumTerminal;
    bool ok = false;
    // Text that is not a whole number, or does not fit an int, leaves NumTerminal unchanged.
    const int n = texto.trimmed().toInt(&ok);
    if (ok) {
        // Pads to two digits and keeps the sign outside the padding: 7 becomes "07", -3 becomes
        // "-03", and 123 stays as it is.
        const QString digitos = QString::number(std::abs(n)).rightJustified(2, u'0');
        NumTerminal = n < 0 ? u'-' + digitos : digitos;
    }
    GravaConfig(arquivo, {NumTerminal});
}

void TFormPrincipal::AlteraImagemCentral() {
    QFileDialog dlg(this, QString(), PastaTessmor(),
                    QStringLiteral("Imagens (*.jpg *.jpeg *.bmp *.png *.gif)"));
    dlg.setObjectName("OpenPictureDialog1");
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::ExistingFile);
    // The empty list is ruled out here because first() below needs at least one entry.
    if (plat::ui::ExecutaModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    const QString arquivo = dlg.selectedFiles().first();
    // Shown first and saved second: if the file cannot be read, the exception skips the write and
    // templogo.ini keeps the previous path.
    CarregaImagemCentral(arquivo);
    GravaConfig(QStringLiteral("templogo.ini"), {arquivo});
}

// Both the Backup and the Restore items end here. No data is copied; the user is only pointed to
// the separate application.
void TFormPrincipal::AvisoBackup() {
    plat::ui::ShowMessage(
        "**     Utilize o Aplicativo instalado          /\n"
        "**     junto com o programa\n"
        "**     para fazer o Backup e restauração\n"
        "**     da base de dados");
}
