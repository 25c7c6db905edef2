#pragma once

#include "foundation/Comanda.h"
#include "ordering/Cozinha.h"
#include "ordering/Mapa.h"
#include "ordering/Precos.h"
#include "ordering/Totais.h"
#include "platform/data/ModeloGrade.h"
#include "platform/data/Restaura.h"
#include "platform/data/TabelaBanco.h"
#include "platform/data/TabelaMemoria.h"
#include "platform/db/LeituraEmFundo.h"
#include "platform/ui/Teclas.h"

#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

struct SaidaPendente;
class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTimer;
class QToolButton;
class QWidget;

struct ItemMonitor;

namespace plat::ui {
class EnterComoTab;
class TecladoToque;
}  // namespace plat::ui
namespace plat::device {
class Balanca;
}  // namespace plat::device

constexpr int DireitoCancelaComanda = 512;

enum class Regra;  // foundation/UnitPrincipal.h

// A command of the order screen: an item of its menu or a picture of its bottom row, the
// access rule in front of it and the window it opens, or ":name" for a command of the screen.
struct ComandoBalcao {
    const char* menu;  // empty for a picture of the bottom row
    const char* item;
    enum Regra regra;  // elaborated: foundation/Impressao.h has a function of that name
    int bit;
    const QString* mensagem;
    const char* classe;
};
// The menu in its order, then the bottom row from left to right.
const QVector<ComandoBalcao>& ComandosBalcao();
// Whether the command's window is registered or its own command is built; the others are
// shown disabled.
bool ComandoExiste(const ComandoBalcao& c);

// Rights and options bits the screen's commands test.
inline constexpr int SemSenhaExcluirProduto = 1;
inline constexpr int DireitoAbrirCaixa = 16;
inline constexpr int DireitoFuncaoCaixa = 32;
inline constexpr int DireitoCancelaItem = 128;
// The promotion button's caption while the promotion is off.
inline const QString kDesativada = QStringLiteral("Ativar Promoção");

// The order screen.
class TFormBalcao : public QDialog {
    Q_OBJECT
  public:
    explicit TFormBalcao(QWidget* parent = nullptr);
    ~TFormBalcao() override;

    // --- frame
    QMenuBar* MainMenu1;
    QHash<QString, QAction*> ItensMenu;  // by caption
    QTabWidget* PageControl1;            // Comandas, Balcão, Cliente, Monitor Cozinha
    QTabWidget* PageControl2;            // map, touch, delivery
    QLabel* Teclado;
    plat::ui::TecladoToque* TecladoVirtual;  // F3
    QToolButton* BtTeclado;                  // hidden: what F3 clicks
    plat::ui::EnterComoTab* EnterTab;        // off at opening

    // --- comanda column of page 0
    QLineEdit* Edit1;  // comanda
    QLineEdit* Edit2;  // waiter
    QLineEdit* Edit3;  // item code
    QComboBox* ComboBox1;
    QLineEdit* Edit4;                     // quantity
    QLineEdit* Edit5;                     // unit price
    QLineEdit* Edit6;                     // kitchen printer
    QLineEdit* Edit44;                    // complement text
    QLabel* Label9;                       // item name
    QLabel* Label27;                      // "Pizza"
    QLabel* Label77;                      // complement total
    QCheckBox* CheckBox5;                 // " Venda Automatica"
    QToolButton* SpeedButton6;            // promotion switch
    QToolButton* SpeedButton14;           // product search
    QToolButton* SpeedButton11;           // hidden: mixed-item composer
    QToolButton* SpeedButton12;           // hidden: size repricer
    QToolButton* SpeedButton13;           // hidden: the counter's composer
    QCheckBox* CheckBoxBalanca;           // " Ativar Balança"
    QToolButton* SpeedButton22;           // the launch, off the visible area
    QToolButton* SpeedButton30;           // "Incluir Complementos"
    QPushButton* BitBtn1;                 // launch
    QFrame* Panel3;                       // "Mesa/Comanda", never shown
    QLineEdit* Edit14;                    // comanda of the kitchen print
    QPushButton* BitBtn1ww;               // "[ F6 ] Imprimir pedido cozinha"
    plat::data::TabelaMemoria Acompanha;  // complement list: Marca, Produto, Valor, Cod
    QTableView* DBGrid4;
    QLabel* Label62;
    QTableView* DBGrid3;
    QLabel* Label12;
    QLabel* Label14;
    QLabel* Label37;
    QLabel* Label5;
    QToolButton* BtExcluiItem;
    QWidget* Panel24;
    QVector<QToolButton*> BotoesOperacao;  // the bottom row, left to right
    QToolButton* AdvGlowButton8;           // [F4]
    QToolButton* dddd;                     // [F5]
    QToolButton* AdvGlowButton10;          // [F9]

    // --- inner pages
    QScrollArea* ScrollBox3;  // tables
    QWidget* Panel25;         // narrow map of the touch page
    QScrollArea* ScrollBox2;
    QScrollArea* ScrollBox7;  // categories of the touch page
    QLineEdit* Edit15;
    QScrollArea* ScrollBox6;     // products of the touch page
    QScrollArea* ScrollBox5;     // complements of the touch page
    QToolButton* SpeedButton26;  // name search
    QToolButton* Kits;           // template of the composition buttons
    QScrollArea* ScrollBox12;    // deliveries

    // --- counter page
    QScrollArea* ScrollBox11;  // categories of the counter
    QScrollArea* ScrollBox10;  // products of the counter
    QScrollArea* ScrollBox9;   // complements of the counter
    QLineEdit* Edit16;
    QLabel* Label52;    // "Pizza"
    QLineEdit* Edit26;  // kitchen printer
    QLineEdit* Edit28;  // complement text
    QLabel* Label78;    // complement total
    QComboBox* ComboBox3;
    QLineEdit* Edit17;  // quantity
    QLineEdit* Edit18;  // unit price
    QLineEdit* Edit27;  // Num. Auto. Senha
    QCheckBox* CheckBox4;
    QToolButton* AdvGlowButton14;  // &Confirmar [F4]
    QPushButton* BitBtn25;         // [F5] &Excluir
    QPushButton* BitBtn12;         // [F6] Produto
    QPushButton* BitBtn5;          // [F7] Confirmar Imprimir
    QPushButton* BitBtn2;          // %[F8]
    QToolButton* AdvGlowButton13;  // [F9] &Fecha Venda
    QLabel* Label32;               // item name
    QCheckBox* CheckBox6;          // "Venda Automatica"
    QTableView* DBGrid1;           // the counter items
    QLabel* Label44;               // counter total, led by blanks
    QLineEdit* Edit43;             // product search of the counter
    QToolButton* SpeedButton27;
    // Shown while the page's sale waits for the server to tell whether it was written.
    QLabel* LabelVendaPendente;

    // --- counter payment panel
    QFrame* Panel6;
    QLabel* Label64;    // amount of the sale
    QLineEdit* Edit29;  // discount percent
    QLineEdit* Edit35;  // discount value
    QLabel* Label59;    // "Troco" / "Falta"
    QLabel* Label56;
    QLineEdit* Edit33;     // customer code
    QLabel* Label61;       // customer name
    QLabel* Label57;       // total received
    QLineEdit* Edit45;     // payment code
    QLabel* Label82;       // payment form
    QLineEdit* Edit46;     // amount received
    QPushButton* BitBtn6;  // Confirma pagamento
    QTableView* DBGrid5;
    QPushButton* BitBtn4;  // Retornar

    // --- client page
    QLabel* LabelNomeCliente;
    QLabel* LabelEndereco;
    QLabel* LabelComplemento;
    QLabel* LabelCidade;
    QLabel* LabelEstado;
    QLabel* LabelReferencia;
    QLabel* LabelGarcom;
    QPushButton* BtLocalizaGarcom;  // Localizar Garçon / Cadastro
    QPushButton* BtAlteraCliente;   // Alterar Cliente Comanda
    QPushButton* BtVerEndereco;     // &Ver endereço cliente
    QPushButton* BtAtualizaCliente;

    // --- hidden values and templates
    QLineEdit* Edit7;  // customer of the comanda
    QLabel* Label13;   // client label
    QToolButton* btlivre;
    QToolButton* BtOcupado;
    QToolButton* BtFechado;
    QToolButton* Delivery;
    QToolButton* DeliveryEntrega;
    QToolButton* botoes;
    QPushButton* BitBtn24;  // redraws the map
    QPushButton* AtuaMesa;  // refreshes the item list

    // --- kitchen order-number panel
    QFrame* PanelPedido;
    QLineEdit* EditPedido;
    QPushButton* BtFechaPedido;

    // --- kitchen monitor page
    QTableWidget* DBGridMonitor;
    // Shown while the server does not answer the refresh: the list is the last one read.
    QLabel* LabelServidorMonitor;
    QPushButton* BtExcluiMonitor;  // "Excluir Pedido Cozinha Selecionado"

    // --- scale settings panel
    QFrame* Panel4;
    QComboBox* cmbBalanca;
    QComboBox* cmbPortaSerial;
    QComboBox* cmbBaudRate;
    QComboBox* cmbDataBits;
    QComboBox* cmbParity;
    QComboBox* cmbStopBits;
    QComboBox* cmbHandShaking;
    QCheckBox* chbMonitorar;
    QPushButton* BtGravaBalanca;  // "Gravar Configuração"
    plat::device::Balanca* ACBrBAL1;

    QTimer* Timer1;
    QTimer* Timer3;
    QTimer* Timer4;
    QTimer* Timer5;

    // --- the screen's own data
    // The comanda's item grid: its grouped read, and the launches made here added to it.
    plat::data::TabelaMemoria QTabMesa;
    plat::data::Consulta QCliente;
    // The products, by code: the screen stands on one product at a time, and a lookup reads
    // that code's rows, never the whole register.
    plat::data::Tabela TabProd;
    plat::data::TabelaMemoria TabRecebe;
    // The counter sale: its items and its kitchen list, in memory until confirmed.
    plat::data::TabelaMemoria TabMesa;
    plat::data::TabelaMemoria TabCozinha2;
    QString NumeroAvulsoEntrada;  // "AV" + six digits
    int LarguraProdutos = 0;
    // Map and category buttons built at run time, per panel.
    QVector<QToolButton*> BotoesMesa, BotoesTouch, BotoesDelivery, BotoesGrupo, BotoesGrupo2;
    // Product and complement buttons: tables page, counter page.
    QVector<QToolButton*> BotoesProd, BotoesProd2, BotoesAcomp, BotoesAcomp2;
    plat::data::TabelaMemoria CProd;   // codigo, botao
    plat::data::TabelaMemoria CAcomp;  // codigo, botao, Valor, Nome, Cod

    // --- the frame
    void FormCreate();
    void FormShow();
    void FormResize();
    void FormClose();
    void Timer1Timer();
    void PageControl2Change();
    void TeclaBalcao(QKeyEvent& k);
    void AlternaTeclado();
    void EscondeTeclado();
    // The button a key of the map clicks, or null.
    QAbstractButton* BotaoDaTecla(const QKeyEvent& k) const;
    void NumeracaoPedidoClick();
    void FechaPedidoClick();

    // --- menu, bottom row and the hand-offs to checkout
    void Executa(const ComandoBalcao& c);
    // The pre-bill of the comanda in Edit1 (F5).
    void ddddClick();
    // The closing of the comanda in Edit1 (F9): pre-closing, then bill closing.
    void AdvGlowButton10Click();
    // The partial payment of the comanda in Edit1 ("PAGAMENTO ANTECIPADO").
    void SpeedButton20Click();
    // The comandas closed together, handed to the checkout windows: one text field "Mesa".
    plat::data::TabelaMemoria JuntaMesa;

    // --- table operations that ask their own rights; answers whether `classe` is one
    bool ExecutaOperacao(const QString& classe);
    void LimpaComandasInvalidas();
    void BtExcluiItemClick();

    // --- the map
    void BitBtn24Click();
    void mensagem(QAbstractButton* botao);

    // --- categories
    void MontaGrupos(QScrollArea* painel);

    // --- pricing
    void SpeedButton11Click();
    void SpeedButton12Click();
    void SpeedButton13Click();
    void SpeedButton6Click();
    void ComboBox1Exit();

    // --- touch panels and complements
    void mensGrupo(QAbstractButton* botao);
    void mensGrupo2(QAbstractButton* botao);
    void SpeedButton26Click();
    void mensProd(QAbstractButton* botao);
    void mensProd2(QAbstractButton* botao);
    void mensAcomp(QAbstractButton* botao);
    void mensAcomp2(QAbstractButton* botao);
    void MarcaComplemento();

    // --- kitchen monitor
    void Timer5Timer();
    // Asks the list off the window's thread; false while a read is in flight.
    bool CarregaMonitor();
    void ExcluiMonitorClick();

    // --- scale
    void ConfiguraBalancaClick();
    void GravaBalancaClick();
    void LeConfBalanca();
    void Timer3Timer();
    void Timer4Timer();
    void ACBrBAL1LePeso(double peso);

    // --- reports
    void PosicaoVendasClick();

    // --- comanda, waiter and client
    void Edit1Enter();
    bool Edit1KeyPress(QKeyEvent& k);
    void Edit1Exit();
    void Edit2Enter();
    bool Edit2KeyPress(QKeyEvent& k);
    void Edit2Exit();
    void Edit5Enter();
    void AtualizaCliente();
    void AlteraClienteClick();
    // "&Pesquisa Cliente": the comanda on screen takes the customer picked.
    void PesquisaClienteClick();
    void LocalizaGarcomClick();

    // --- item list and totals
    void AtuaMesaClick();

    // --- item entry
    bool PromocaoAtiva() const;
    void Edit3Enter();
    void Edit3Exit();
    bool Edit3KeyPress(QKeyEvent& k);
    void Edit4Enter();
    void Edit4Exit();
    void Edit6Enter();
    void Edit44Enter();
    bool Edit44KeyPress(QKeyEvent& k);
    void SpeedButton14Click();
    void SpeedButton30Click();
    // Sums the complement values into Label77.
    void BotaoacompClick();

    // --- counter sale
    void Edit16Enter();
    void Edit16Exit();
    void ComboBox3Exit();
    void Edit17Exit();
    void BitBtn200Click();
    void BitBtn25Click();
    void BitBtn12Click();
    void SpeedButton27Click();
    void CheckBox4Click();
    void Edit27Exit();
    void AdvGlowButton13Click();
    void BitBtn2Click();
    void Edit35Exit();
    void Edit30Exit();
    void DBGrid5DblClick();
    void BitBtn6Click();
    void Edit33Exit();
    void BitBtn4Click();
    void BitBtn5Click();

    // --- launch and kitchen tickets
    void SpeedButton22Click();
    void AdvGlowButton8Click();
    void BitBtn1wwClick();

  protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void montaItens();
    void montaToque();
    void montaPrecos();
    void montaMonitor(QWidget* pagina);
    void montaBalanca();
    // The pre-billed comanda's item line and product buttons stay off until another is chosen.
    void travaItens(bool travada);
    // The mixed code's price, kitchen printer and name for a composer's rule.
    ResultadoMisto compoeMisto(const QString& codigo, const QString& tamanho, bool visivel,
                               const RegraMisto& regra);
    void enchePainelProdutos(QScrollArea* painel, QVector<QToolButton*>& lista,
                             const QString& grupo, bool balcao);
    void enchePainelComplementos(QScrollArea* painel, QVector<QToolButton*>& lista,
                                 const QString& grupo, bool comValor, bool balcao);
    QToolButton* botaoToque(QScrollArea* painel, const QToolButton* modelo, const QString& legenda,
                            QPoint onde, QSize tamanho);
    // Fills the line from the product on which TabProd stands.
    void mostraProduto();
    // The sale price of TabProd's product, promotional while the promotion is on.
    double precoProduto() const;
    // Fills the line from the composition on which TabkitMaster stands.
    void mostraComposicao();
    // The product picker; its choice goes into the page's code field, its name line cleared.
    void abrePesquisa(QLineEdit* codigo, QLabel* nome);
    // Leaves the comanda column ready for the next item. After a launch made here (`lancada`)
    // the grid and totals take its row, and the header read before it stands.
    void reiniciaLancamento(bool redesenhaMapa, const LinhaGrade* lancada = nullptr,
                            int vendedorLancado = 0);
    // The line emptied for the next item, with nothing read.
    void prontoParaLancar();
    // Whether the grid holds the comanda's grouped read as this launch found it.
    bool gradeDaComanda(const QString& mesa) const;
    void poeNaGrade(const LinhaGrade& linha);
    // Label62 and the totals, from the header in TabCabMesa and the grid's items.
    void mostraGarcom(const QString& vendedor, const QString& nome, const QTime& hora);
    void mostraGarcom(const plat::db::Resultado& garcom);
    // The comanda grid from its grouped read.
    void mostraItens(const QString& mesa, bool juntar, const plat::db::Resultado& itens);
    void mostraTotais();
    void mostraTotais(double antecipado);
    Milionesimos somaDaGrade() const;
    // Whether a button of the map stands for the comanda.
    bool NoMapa(const QString& mesa) const;
    // Puts a comanda with no button yet on the map shown, in its place by number, without
    // drawing the map again.
    void mostraNoMapa(const QString& mesa);
    // The map shown from its rows (MESA, STATUS, EDELY, NOME).
    void desenhaMapa(const plat::db::Resultado& comandas);
    // A comanda's button on the map of `pagina` (its row: MESA, STATUS, EDELY, NOME), clicks
    // wired.
    QToolButton* botaoComanda(int pagina, const QVector<QVariant>& linha, int n, int porLinha);
    bool ehPizza() const;
    void limpaComplementos();
    void acrescentaComplemento(const QString& marca, const QString& produto, double valor, int cod);
    QVector<EntradaComplemento> complementos() const;
    CabecalhoCozinha cabecalhoCozinha(int pedido);
    // The launched item's tickets made from the line as typed, one a printer slot, for the
    // launch's entry; the item's row for the kitchen monitor, when its kitchen shows there, goes
    // to `monitor`.
    QVector<SaidaPendente> cozinhaNoLancamento(int lancamento, QVector<ItemMonitor>& monitor);
    void montaJanela();
    void montaComandas(QWidget* pagina);
    void montaBalcao(QWidget* pagina);
    void montaPagamento(QWidget* pagina);
    // The product search of a page: its panels, its buttons' handler.
    void pesquisaProdutos(QLineEdit* texto, QScrollArea* produtos, QVector<QToolButton*>& lista,
                          QScrollArea* complementos, QVector<QToolButton*>& listaComplementos,
                          bool balcao);
    // The counter code's lookup; answers whether it found something to add.
    bool buscaBalcao();
    bool ehPizzaBalcao() const;
    void somaBalcao();
    void sugereValor();
    void zeraBalcao();
    void ligaBalcao();
    // While the page's sale is in doubt it takes no item, removal or payment: answers true, and
    // tells why, when that is so.
    bool recusaPendente();
    void mostraPendente();
    // The page's sale settled: written, the page is ready for the next; not, it stays.
    void vendaResolvida(int numVenda, bool gravada);
    // The page's sale whose commit's answer was lost, until the server tells its fate.
    std::optional<int> vendaPendente_;
    QString nomeVendaPendente_;
    QString codigoBuscado_;  // the counter code as its lookup left it
    int itensBalcao_ = 0;
    void montaCliente(QWidget* pagina);
    void montaMenu();
    void ligaBotoesOperacao();
    void reabreConjuntos();
    void instalaTeclas();
    void leCaixa();
    // Whether a register is open; says " Caixa Fechado   " when not.
    bool caixaAberto();
    // The counter sale's customer code and the name it carries: the walk-in sale for "0", a
    // known customer, else the consumer.
    std::pair<int, QString> clienteBalcao();
    void recriaJuntaMesa();
    // F9 from the open register on: the pre-closing, then the bill window.
    void fechaComanda();
    // Back from the checkout windows: the keys, the focus and the slip as the database holds it;
    // a loss met here is the caller's to handle.
    void voltaDoFechamento();
    // Keeps what the bill window `w` ends with: whether it closed the slip, and the sale it
    // wrote without telling it.
    void ouveFechamento(QWidget& w);
    // Set by the bill window of the F9 under way once it closed the slip: the sale's name when
    // it was not told, else empty.
    std::optional<QString> fechamentoGravado_;
    // The slip in TabCabMesa, its items, customer and the map, as the database holds them.
    void mostraComanda();
    // While the server is away, the slip is shown again as soon as it answers.
    void atualizaQuandoPuder();
    // Whether the screen waits to catch up with the server: what it would read now is left
    // to that.
    bool aguardaServidor() const;
    struct ComandaLida;
    void alcancaComanda();
    void comandaLida(const QString& mesa, bool juntar, const plat::db::LeituraEmFundo::Resposta& r,
                     const ComandaLida& lida);
    QTimer* atualizaComanda_ = nullptr;
    std::unique_ptr<plat::db::LeituraEmFundo> leituraComanda_;
    // Each answers whether it opened a comanda (the caller then leaves TabCabMesa on it).
    bool abreMesa(const QString& numero);
    bool abreDelivery(const QString& numero);
    void leComanda(const QString& numero);
    void todasComandas();
    void focaGarcom();
    QToolButton* botaoMapa(QScrollArea* painel, const QToolButton* modelo, const QString& legenda,
                           int n, int porLinha, int passo, int lado);
    void assentaPaginas();
    void limpaPainel(QScrollArea* painel, QVector<QToolButton*>& lista);

    // The comanda datasets go back as the screen found them.
    plat::data::RestauraConjunto cabDeVolta_, itensDeVolta_;
    plat::data::ModeloGrade modeloItens_;
    plat::data::ModeloGrade modeloAcomp_;
    plat::data::ModeloGrade modeloBalcao_;
    plat::data::ModeloGrade modeloRecebe_;
    std::unique_ptr<plat::ui::TrocaTeclas> teclas_;
    bool mostrada_ = false;
    bool misturaPizza_ = false;  // the mixed item's last flavour found is a pizza
    bool monitorAberto_ = false;
    // The monitor's reads, while its page is open; a read asked while one ran comes after it.
    std::unique_ptr<plat::db::LeituraEmFundo> leituraMonitor_;
    bool releMonitor_ = false;
    void monitorLido(const plat::db::LeituraEmFundo::Resposta& r);
    void mostraMonitor(const plat::db::Resultado& linhas);
    bool fechada_ = false;
    // The comanda and the join option of the grid's read; empty when it holds none.
    QString gradeMesa_;
    bool gradeJunta_ = false;
    Milionesimos gradeItens_ = 0;  // the grid's items summed, kept up by the launches
    // The comanda whose launch just put its row in the grid: the focus coming back to the code
    // field does not read it again.
    QString lancadoNaGrade_;
    // The launch whose commit's answer was lost, until the next launch looks its item up.
    struct LancamentoEmAberto {
        QString mesa, codigo;
        int id = 0;
    };
    std::optional<LancamentoEmAberto> lancamentoEmDuvida_;
};
