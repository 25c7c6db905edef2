#include "backoffice/UnitAltLan.h"
#include "backoffice/UnitCliente.h"
#include "backoffice/UnitDeb.h"
#include "backoffice/UnitDebCreFunc.h"
#include "backoffice/UnitForne.h"
#include "backoffice/UnitKit.h"
#include "backoffice/UnitMovEst.h"
#include "backoffice/UnitProd.h"
#include "backoffice/UnitVendedor.h"
#include "checkout/UnitDesp.h"
#include "finance/UnitBaiTodos.h"
#include "finance/UnitCadDup.h"
#include "finance/UnitCadDupX.h"
#include "finance/UnitLancamentos.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/data/Vinculos.h"
#include "platform/db/ObservaErros.h"
#include "platform/text/Datas.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Teclas.h"
#include "tests/app/GerenteTest.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <typeinfo>

namespace {

class Chave;

struct Regra {
    // Captions (without '&', lines joined by a blank) or object names of the confirming
    // buttons, split by '|', pressed in turn.
    const char* confirma = nullptr;
    // Or the key that confirms.
    Qt::Key tecla = Qt::Key_unknown;
    // Types a register's key (or presses what opens the value fields) and valid values before
    // the bad input, which then goes into one value field at a time.
    void (*abre)(Chave&) = nullptr;
    // A window this one opens on confirming, driven too (its rule is in Aninhadas).
    const char* segue = nullptr;
    // Why nothing is confirmed.
    const char* motivo = nullptr;
    // The register's code box, whose question whether to create the row of a code it lacks is
    // answered yes: a bad code typed there reaches the row it would create.
    QLineEdit* (*cadastra)(Chave&) = nullptr;
    // Captions (as for `confirma`) of buttons whose caption is a leaving one and which neither
    // leave nor drop what was typed: the click rule must not take them as leaving.
    const char* naoSai = nullptr;
    // Captions (as for `confirma`) of buttons that act on the record shown, starting a new one
    // or deleting it after their question, and so empty the field the user was typing in: the
    // reading of what leaves or drops what was typed takes them for a drop.
    const char* doRegistro = nullptr;
};

QString SemAtalho(QString t) {
    return t.remove(u'&').simplified();
}

// Types a text key by key, letters beyond ASCII included (QTest's own typing takes ASCII only).
void Digita(QWidget* w, const QString& texto) {
    const QPointer<QWidget> alvo = w;
    for (const QChar c : texto) {
        if (!alvo) return;
        if (c.unicode() < 128) {
            QTest::keyClick(alvo, c.toLatin1());
        } else {
            QKeyEvent aperta(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(alvo, &aperta);
            QKeyEvent solta(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            if (alvo) QApplication::sendEvent(alvo, &solta);
        }
    }
}

// A field as the user fills it: focus, the old text selected, the new one typed, Tab.
void Preenche(QLineEdit* e, const QString& texto) {
    const QPointer<QLineEdit> campo = e;
    campo->setFocus(Qt::TabFocusReason);
    campo->selectAll();
    if (texto.isEmpty())
        QTest::keyClick(campo, Qt::Key_Backspace);
    else
        Digita(campo, texto);
    if (campo) QTest::keyClick(campo, Qt::Key_Tab);
    QApplication::processEvents();
}

// A field by its object name, or by its position and the label beside it.
QString NomeCampo(const QLineEdit* e, qsizetype i) {
    if (!e->objectName().isEmpty()) return e->objectName();
    QString nome = "campo " + QString::number(i);
    const QRect r(e->mapTo(e->window(), QPoint()), e->size());
    const QLabel* perto = nullptr;
    int distancia = 0;
    for (const QLabel* l : e->window()->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().trimmed().isEmpty()) continue;
        const QRect q(l->mapTo(e->window(), QPoint()), l->size());
        // Left of the field on its line, or just above it.
        int d = -1;
        if (q.right() <= r.left() && q.bottom() >= r.top() && q.top() <= r.bottom())
            d = r.left() - q.right();
        else if (q.bottom() <= r.top() && q.right() >= r.left() && q.left() <= r.right())
            d = r.top() - q.bottom();
        if (d >= 0 && (!perto || d < distancia)) {
            perto = l;
            distancia = d;
        }
    }
    if (perto) nome += " (" + perto->text().simplified().left(24) + ")";
    return nome;
}

QList<QAbstractButton*> Botoes(QDialog& d, const QString& nome) {
    QList<QAbstractButton*> achados;
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
        if (b->window() == &d && (b->objectName() == nome || SemAtalho(b->text()) == nome))
            achados << b;
    return achados;
}

// The window's confirming buttons: those its rule names, or the first whose caption reads so.
QList<QAbstractButton*> Confirmadores(QDialog& d, const Regra& regra) {
    QList<QAbstractButton*> botoes;
    if (regra.confirma) {
        for (const QString& nome : QString::fromUtf8(regra.confirma).split(u'|'))
            botoes << Botoes(d, nome);
        return botoes;
    }
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
        const QString t = SemAtalho(b->text());
        if (b->window() == &d &&
            (t.startsWith(QLatin1String("Confirma"), Qt::CaseInsensitive) ||
             t.startsWith(QLatin1String("Gravar"), Qt::CaseInsensitive) || t == "OK"))
            return {b};
    }
    return botoes;
}

// What opens a window's value fields: the key fields it types are kept out of the bad input;
// the valid values it types are replaced by it one field at a time.
class Chave {
  public:
    explicit Chave(QDialog& d) : d_(d) {}
    template <typename J>
    J& janela() {
        auto* j = dynamic_cast<J*>(&d_);
        if (!j) throw std::logic_error(std::string("janela inesperada: ") + typeid(J).name());
        return *j;
    }
    void digita(QLineEdit* e, const QString& texto) {
        chaves_.insert(e);
        Preenche(e, texto);
    }
    // A valid value, so that the one bad input of the pass is what the window meets.
    void valido(QLineEdit* e, const QString& texto) { Preenche(e, texto); }
    void clica(const QString& botao) {
        const auto b = Botoes(d_, botao);
        if (b.isEmpty()) throw std::logic_error("sem o botao " + botao.toStdString());
        teste::Clica(b.first());
    }
    void responde(int botao) { plat::ui::Respostas::enfileira(botao); }
    // A number no earlier pass used: a new record each time.
    static QString novo(const char* prefixo) {
        static int n = 0;
        return QString::fromLatin1(prefixo) + QString::number(++n);
    }
    bool chave(const QLineEdit* e) const { return chaves_.count(e) > 0; }

  private:
    QDialog& d_;
    std::set<const QLineEdit*> chaves_;
};

QString Hoje() {
    return plat::text::formataData(QDate::currentDate());
}

// Windows the sweep treats otherwise than by default. A window that is not here is driven and
// its confirming button is found by its caption ("Confirma...", "Gravar", "OK"); a window with
// none named and none found fails, unless its rule says why it has none.
const std::map<QString, Regra>& Regras() {
    static const std::map<QString, Regra> regras = {
        {"TForm1", {.confirma = "Abrir"}},
        {"TFormAbrFec",
         {.confirma = "Confirme|Confirmar",
          .abre =
              [](Chave& c) {
                  c.clica("Abrir Novo Movimento de Caixa");
                  c.clica("Reabrir Movimento Caixa Ja fechado..");
              }}},
        {"TFormAltLan",
         {.confirma = "Confirma",
          .abre =
              [](Chave& c) {
                  auto& j = c.janela<TFormAltLan>();
                  c.digita(j.Edit1, "000001");
                  c.digita(j.MaskEdit1, "01/01/20");
                  c.digita(j.MaskEdit2, Hoje());
                  c.digita(j.Edit3, "GERENTE");
                  c.digita(j.Edit4, "g3");
              },
          .segue = "TFormAltLan2"}},
        {"TFormApura", {.confirma = "Imprimir"}},
        {"TFormAtuPreco", {.confirma = "Confirma"}},
        {"TFormBaiTodos",
         {.confirma = "F7/Confirmar",
          .abre =
              [](Chave& c) {
                  auto& j = c.janela<TFormBaiTodos>();
                  c.digita(j.Edit2, "1");
                  c.valido(j.MaskEdit3, Hoje());
              }}},
        {"TFormBalCen", {.confirma = "Imprimir"}},
        {"TFormBalCli", {.confirma = "Imprimir"}},
        {"TFormBalMen", {.confirma = "Imprimir"}},
        {"TFormBalcao", {.confirma = "Lançar", .naoSai = "Retornar"}},
        {"TFormBan",
         {.confirma = "1-Inserir lançamento",
          .abre = [](Chave&) {},  // the account is open: its posting window takes the input
          .segue = "TFormEntradax"}},
        {"TFormBusca", {.tecla = Qt::Key_Return}},
        {"TFormCadDup",
         {.confirma = "F7/Confirmar",
          .abre =
              [](Chave& c) {
                  auto& j = c.janela<TFormCadDup>();
                  c.digita(j.Edit2, "1");
                  c.valido(j.MaskEdit1, Hoje());
                  c.valido(j.Edit4, "10");
              }}},
        {"TFormCadDupX",
         {.tecla = Qt::Key_F7,
          .abre =
              [](Chave& c) {
                  auto& j = c.janela<TFormCadDupX>();
                  c.responde(plat::ui::Sim);
                  c.digita(j.Edit1, Chave::novo("9"));
                  c.digita(j.Edit2, "1");
                  c.valido(j.MaskEdit1, Hoje());
                  c.valido(j.MaskEdit2, Hoje());
                  c.valido(j.Edit4, "10");
              }}},
        {"TFormCancel", {.confirma = "Confirma"}},
        {"TFormCliente",
         {.confirma = "Confirma / Alterar",
          .abre = [](Chave& c) { c.digita(c.janela<TFormCliente>().Edit1, "1"); },
          .cadastra = [](Chave& c) { return c.janela<TFormCliente>().Edit1; }}},
        {"TFormComGar", {.confirma = "Imprimir"}},
        {"TFormComissao", {.confirma = "Imprimir"}},
        {"TFormComplemento", {.confirma = "Confirme"}},
        {"TFormCompras",
         {.confirma = "D-Confirme", .abre = [](Chave& c) { c.clica("A-Novo Pedido"); }}},
        {"TFormCouver", {.confirma = "Confirmar"}},
        {"TFormDatValid", {.confirma = "Imprimir"}},
        {"TFormDeb",
         {.confirma = "Imprimir",
          .abre = [](Chave& c) { c.digita(c.janela<TFormDeb>().Edit1, "1"); }}},
        {"TFormDebCreFunc",
         {.confirma = "Confirme",
          .abre =
              [](Chave& c) {
                  auto& j = c.janela<TFormDebCreFunc>();
                  c.digita(j.Edit1, "1");
                  c.valido(j.MaskEdit1, Hoje());
                  c.valido(j.Edit3, "10");
              }}},
        {"TFormDesp",
         {.confirma = "Confirme",
          .abre =
              [](Chave& c) {
                  c.clica("Novo");
                  c.valido(c.janela<TFormDesp>().DBEdit2, "10");
              }}},
        {"TFormEmpresa", {.confirma = "Retornar"}},
        {"TFormEntrada", {.confirma = "Imprimir"}},
        {"TFormEstFor", {.confirma = "Imprimir"}},
        {"TFormEstMin", {.confirma = "Imprimir"}},
        {"TFormExpExcel",
         {.confirma = "Exportar Arquivo de Produtos|Exportar Arquivo de Fornecedores|"
                      "Exportar Arquivo de Clientes"}},
        {"TFormFPaga", {.confirma = "Confirme"}},
        {"TFormFecAnalitico", {.confirma = "Imprimir Relatorio Analitico"}},
        // Opened alone it holds no slip (only its opener gives one): its closing writes nothing
        // here; the order screen's closing tests drive it with one.
        {"TFormFecCom", {.confirma = "Confirma|[F11] Pagamento Comanda"}},
        {"TFormFecMes", {.confirma = "Imprimir"}},
        {"TFormFecSimples", {.confirma = "Fechar/Imprimir"}},
        {"TFormFecha", {.confirma = "Imprimir"}},
        {"TFormFicCli", {.confirma = "Imprimir"}},
        {"TFormFicMov2", {.confirma = "Imprimir"}},
        {"TFormFicMovX", {.confirma = "Imprimir"}},
        {"TFormForne",
         {.confirma = "Confirme",
          .abre = [](Chave& c) { c.digita(c.janela<TFormForne>().Edit1, "1"); },
          .cadastra = [](Chave& c) { return c.janela<TFormForne>().Edit1; }}},
        {"TFormHistQui", {.motivo = "abre a previa do relatorio: nada a confirmar"}},
        {"TFormImpRap", {.confirma = "Imprimir"}},
        {"TFormItemExcluidos", {.motivo = "uma lista: so fecha"}},
        {"TFormKit",
         {.confirma = "Confirma",
          .abre =
              [](Chave& c) {
                  c.clica("Novo Kit");
                  auto& j = c.janela<TFormKit>();
                  c.digita(j.Edit1, Chave::novo("K"));
                  c.valido(j.DBEdit2, "PORCAO");
                  c.valido(j.DBEdit6, "10");
              }}},
        {"TFormKitVend", {.confirma = "Imprimir"}},
        {"TFormListAber", {.confirma = "Imprimir"}},
        {"TFormListGeral", {.confirma = "Imprimir"}},
        {"TFormListMesa", {.motivo = "abre a previa do relatorio: nada a confirmar"}},
        {"TFormListSang", {.confirma = "Imprimir"}},
        {"TFormManSen", {.confirma = "Confirmar", .abre = [](Chave& c) { c.clica("Novo"); }}},
        {"TFormMovEst",
         {.confirma = "Confirme",
          .abre =
              [](Chave& c) {
                  auto& j = c.janela<TFormMovEst>();
                  c.digita(j.Edit1, "000001");
                  c.valido(j.MaskEdit1, Hoje());
                  c.valido(j.Edit2, "ACERTO");
                  c.digita(j.MaskEdit2, "1");
                  c.valido(j.Edit3, "2");
                  c.valido(j.MaskEdit3, Hoje());
              }}},
        {"TFormProd",
         {.confirma = "Confirmar Cadastro Alteração",
          .abre = [](Chave& c) { c.digita(c.janela<TFormProd>().Edit1, "000001"); },
          .doRegistro = "Novo"}},
        {"TFormRelAniCas", {.confirma = "Imprimir"}},
        {"TFormRelBaixa", {.confirma = "Imprimir"}},
        {"TFormRelBaixaX", {.confirma = "Imprimir"}},
        {"TFormRelCli", {.confirma = "Imprimir"}},
        {"TFormRelCou", {.confirma = "Imprimir"}},
        {"TFormRelDesp", {.confirma = "Imprimir"}},
        {"TFormRelEmi", {.confirma = "Imprimir"}},
        {"TFormRelEmiX", {.confirma = "Imprimir"}},
        {"TFormRelFor", {.confirma = "Imprimir"}},
        {"TFormRelPeriodo", {.confirma = "Imprimir"}},
        {"TFormRelPeriodoX", {.confirma = "Imprimir"}},
        {"TFormRelPorCli", {.confirma = "Imprimir"}},
        {"TFormRelPorCliX", {.confirma = "Imprimir"}},
        {"TFormRelSai", {.confirma = "Imprimir"}},
        {"TFormRelSaiABC", {.confirma = "Imprimir"}},
        {"TFormReserva",
         {.confirma = "Confirmar", .abre = [](Chave& c) { c.clica("Nova Reserva"); }}},
        {"TFormSetupRede", {.confirma = "C-Confirmar"}},
        {"TFormTaxaEnt", {.confirma = "Confirme"}},
        {"TFormTipos", {.confirma = "Confirme"}},
        {"TFormValeFic", {.confirma = "Imprimir"}},
        {"TFormVenDia", {.confirma = "Imprimir"}},
        {"TFormVenDiaDely", {.confirma = "Imprimir"}},
        {"TFormVendGarcom", {.confirma = "Imprimir"}},
        {"TFormVenda", {.confirma = "Imprimir"}},
        {"TFormVendedor",
         {.confirma = "Confirmar Cadastro Alteração",
          .abre = [](Chave& c) { c.digita(c.janela<TFormVendedor>().Edit1, "1"); }}},
        {"TFormVerVend", {.tecla = Qt::Key_Return}},
    };
    return regras;
}

// Windows that another opens with what it was given, driven inside their opener.
const std::map<QString, Regra>& Aninhadas() {
    static const std::map<QString, Regra> regras = {
        {"TFormAltLan2",
         {.confirma = "Confirma", .abre = [](Chave& c) { c.clica("Alterar Lanc."); }}},
        {"TFormEntradax",
         {.confirma = "1-Confirmar",
          .abre =
              [](Chave& c) {
                  auto& j = c.janela<TFormEntradax>();
                  c.valido(j.MaskEdit1, Hoje());
                  c.valido(j.Edit1, "ALUGUEL");
                  c.valido(j.Edit2, "D");
                  c.valido(j.Edit4, "1");
                  c.valido(j.Edit3, "10");
              }}},
    };
    return regras;
}

// The bad inputs: typed into every line edit of a window in turn.
QStringList Entradas() {
    return {"nan",
            "inf",
            "1e308",
            "1000000000",
            "-50",
            "",
            QString(300, u'9'),
            "31/02/25",
            QString::fromUtf8("ÇÃOé€ñ"),
            "' or 1=1 --"};
}

// Fewer for the pass by field, which opens the window once per field and input.
QStringList EntradasPorCampo() {
    return {"nan", "1e308", "-50", "", "31/02/25", QString::fromUtf8("ÇÃOé€ñ")};
}

// Values typed into a field with an Exit, with no Tab after them: codes, kinds and numbers that
// a field's check refuses.
QStringList EntradasRecusadas() {
    return {"999", "-5", "5", "nan"};
}

// Rows that no window may write: a money or stock row with a null amount, quantity or date, or
// a sale or service charged below zero; a register's row with no code or a negative one; a
// product priced below zero; a title of a negative type. Change rows and cash-book debits are
// negative by design.
struct Conferencia {
    const char* tabela;
    const char* condicao;
    const char* falha;
};
const Conferencia kConferencias[] = {
    {"ESTFIC", "DATA is null", "data nula"},
    {"ESTFIC", "ENTRADA is null and SAIDA is null", "quantidade nula"},
    {"RECARQ", "VALOR is null", "valor nulo"},
    {"RECARQ", "EMISSAO is null", "data nula"},
    {"RECARQ", "TIPO < 0", "tipo negativo"},
    {"PAGARQ", "VALOR is null", "valor nulo"},
    {"PAGARQ", "EMISSAO is null or VENCIMENTO is null", "data nula"},
    {"PAGARQ", "TIPO < 0", "tipo negativo"},
    {"PAGFIC", "VALOR is null", "valor nulo"},
    {"PAGFIC", "DATA is null", "data nula"},
    {"FATURA", "VALOR is null or VALOR < 0", "valor nulo ou negativo"},
    {"FATURA", "DATA is null", "data nula"},
    {"SERVICO", "VALOR is null or VALOR < 0", "valor nulo ou negativo"},
    {"SERVICO", "DATA is null", "data nula"},
    {"CAIXA", "DEBITO is null and CREDITO is null", "valor nulo"},
    {"CAIXA", "DATA is null", "data nula"},
    {"CAIXA", "CONTA is null or CONTA < 0", "conta nula ou negativa"},
    {"CAIXA", "DESP < 0", "codigo de despesa negativo"},
    {"PRODUTOS", "CODIGO is null or trim(CODIGO) = ''", "sem codigo"},
    {"PRODUTOS", "CODIGO starting with '-'", "codigo negativo"},
    {"PRODUTOS",
     "VALOR < 0 or CUSTO < 0 or CUBAGEM < 0 or VPEQUENA < 0 or VGRANDE < 0 or VFAMILIA < 0",
     "preco negativo"},
    {"FORNECEDOR", "CODIGO is null or CODIGO < 0", "codigo nulo ou negativo"},
    {"CLIENTES", "CODIGO is null or CODIGO < 0", "codigo nulo ou negativo"},
    {"VENDEDOR", "CODIGO is null or CODIGO < 0", "codigo nulo ou negativo"},
    {"CONTA", "CONTA is null or CONTA < 0", "conta nula ou negativa"},
    {"DESPESA", "CODIGO is null or CODIGO < 0", "codigo nulo ou negativo"},
};

// One fault found: the window, the input, the field and what went wrong.
struct Falha {
    QString janela, entrada, campo, texto;
};

std::string TextoDasFalhas(const std::vector<Falha>& falhas) {
    QStringList linhas;
    for (const Falha& f : falhas)
        linhas << f.janela + " [" + f.entrada.left(12) + "] " + f.campo + ": " + f.texto.left(160);
    return linhas.join("\n").toStdString();
}

// An engine error as it was raised: the first line of its text, which a window shows alone or
// under its own words, and its codes.
struct ErroBanco {
    QString linha, codigos;
};

constexpr int kGrupos = 6;

class JanelasTest : public GerenteTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        GerenteTest::SetUp();
        if (HasFatalFailure()) return;
        OperadorAtual = "GERENTE";
        DireitosUsuario = 767;
        // One row per register, so that a key typed first opens the value fields.
        Logon().executa(
            "insert into PRODUTOS (ID, CODIGO, NOME, VALOR, CUSTO) values "
            "(?, '000001', 'CHOPP', 5, 2)",
            {NovoId("PRODUTOS")});
        Logon().executa("insert into FORMAPAGA (CD, NOME, BX) values (4, 'CARTAO', 'N')");
        Logon().executa("insert into FORNECEDOR (ID, CODIGO, NOME) values (?, 1, 'DISTRIBUIDORA')",
                        {NovoId("FORNECEDOR")});
        Logon().executa("insert into VENDEDOR (ID, CODIGO, NOME) values (?, 1, 'JOAO')",
                        {NovoId("VENDEDOR")});
        Logon().executa("insert into CONTA (ID, CONTA, NOME) values (?, 1, 'CAIXA')",
                        {NovoId("CONTA")});
        Logon().executa("insert into DESPESA (ID, CODIGO, NOME) values (?, 1, 'ALUGUEL')",
                        {NovoId("DESPESA")});
        Logon().executa(
            "insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA) values "
            "(gen_id(ESTFIC, 1), '000001', current_date, 'Estoque Inicial', 10, 0)");
        Logon().executa(
            "insert into CABMESA (MESA, CLIENTE, VALOR, TAXA, COUVER) values "
            "('000012', 1, 0, 'N', 'N')");
        Logon().executa(
            "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, VEND) values "
            "('000012', '000001', 'CHOPP', 2, 5, 1)");
        // Errors raised on other threads count too.
        observa_.emplace([this](const plat::db::Erro& e) {
            QStringList codigos;
            for (const auto c : e.codigos()) codigos << QString::number(c);
            const QString texto = QString::fromUtf8(e.what()).trimmed();
            const std::lock_guard trava(errosTrava_);
            erros_.push_back({texto.section(u'\n', 0, 0).trimmed(),
                              QString::fromStdString(e.sqlState()) + " " + codigos.join(",")});
        });
        // The window the registry opens is driven; whatever it opens on the way is closed,
        // unless its rule follows it, supervisor prompts answered by the manager.
        plat::ui::Roteiro::definePadrao([this](QDialog& d) {
            if (AtendeSupervisor(d)) return;
            if (dirigindo_) {
                const QString classe = QString::fromLatin1(d.metaObject()->className());
                if (!aninhada_ && regra_.segue && classe == QLatin1String(regra_.segue) &&
                    comChave_) {
                    aninhada_ = true;
                    plat::ui::Guarda(
                        [&] { dirige(d, Aninhadas().at(classe), classe_ + ">" + classe, true); });
                    aninhada_ = false;
                }
                if (d.isVisible()) d.reject();
                return;
            }
            dirigindo_ = true;
            // A followed window takes the bad input of a pass by field; its opener, the key.
            plat::ui::Guarda([&] { dirige(d, regra_, classe_, !(comChave_ && regra_.segue)); });
            dirigindo_ = false;
            if (d.isVisible()) d.reject();
        });
    }
    void TearDown() override {
        observa_.reset();
        Tabela().FechaTodos();
        Janelas::Limpa();
        RegistraJanelasFundacao();
        JanelaTest::TearDown();
    }

    // Opens the value fields when the pass asks for it, types the input into every other line
    // edit in turn (or into the pass's one field), moving the focus on after each; then
    // confirms. `alvo`: whether this window takes the bad input.
    void dirige(QDialog& d, const Regra& regra, const QString& classe, bool alvo) {
        const QPointer<QDialog> janela = &d;
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        Chave chave(d);
        if (comChave_ && regra.abre) {
            campo_ = "(chave)";
            try {
                regra.abre(chave);
            } catch (const std::logic_error& e) {
                falhas_.push_back({classe, entrada_, campo_, QString::fromUtf8(e.what())});
                return;
            }
            confere(classe);
        }
        QList<QPointer<QLineEdit>> campos;
        for (QLineEdit* e : d.findChildren<QLineEdit*>()) campos << e;
        if (alvo && alvo_ >= 0) totalCampos_ = campos.size();
        bool digitou = false;
        for (qsizetype i = 0; i < campos.size(); ++i) {
            const QPointer<QLineEdit>& e = campos[i];
            if (!janela || !d.isVisible()) return;
            if (!alvo || (alvo_ >= 0 && i != alvo_)) continue;
            if (!e || !e->isVisible() || !e->isEnabled() || e->isReadOnly() || e->window() != &d ||
                chave.chave(e))
                continue;
            digitou = true;
            campo_ = NomeCampo(e, i);
            if (alvo_ >= 0) digitado_ = campo_;
            campos_.insert(classe + "/" + QString::number(i));
            if (regra.cadastra && e == regra.cadastra(chave))
                plat::ui::Respostas::enfileira(plat::ui::Sim);
            Preenche(e, entrada_);
            confere(classe);
        }
        if (!janela || !d.isVisible()) return;
        // A pass by field whose field is not open here has nothing to confirm.
        if (alvo && alvo_ >= 0 && !digitou) return;
        elegivel_ = elegivel_ || digitou;
        campo_ = "(confirma)";
        if (confirma(d, regra) && !aninhada_) confirmadas_.insert(classe);
        confere(classe);
    }

    // Presses the window's confirming controls; false when none was there to press.
    bool confirma(QDialog& d, const Regra& regra) {
        if (regra.tecla != Qt::Key_unknown) {
            QWidget* alvo = QApplication::focusWidget();
            QTest::keyClick(alvo && alvo->window() == &d ? alvo : &d, regra.tecla);
            QApplication::processEvents();
            return true;
        }
        QList<QPointer<QAbstractButton>> botoes;
        for (QAbstractButton* b : Confirmadores(d, regra)) botoes << b;
        bool apertou = false;
        for (const QPointer<QAbstractButton>& b : botoes) {
            if (!b || !d.isVisible() || !b->isVisible() || !b->isEnabled()) continue;
            teste::Clica(b);
            apertou = true;
        }
        return apertou;
    }

    // For the leaving sweeps: the window the registry opens takes the step abreCom() gives;
    // whatever opens on the way is closed.
    void poePasso() {
        plat::ui::Roteiro::definePadrao([this](QDialog& d) {
            if (AtendeSupervisor(d)) return;
            if (!noPasso_ && passo_) {
                noPasso_ = true;
                QApplication::setActiveWindow(&d);
                QApplication::processEvents();
                plat::ui::Guarda([&] { passo_(d); });
                noPasso_ = false;
            }
            if (d.isVisible()) d.reject();
        });
    }
    // Opens the window of classe_, types its rule's key first when asked, and runs `p` in it.
    void abreCom(const Regra& regra, bool comChave,
                 const std::function<void(QDialog&, Chave&)>& p) {
        passo_ = [&](QDialog& d) {
            Chave chave(d);
            if (comChave) regra.abre(chave);
            p(d, chave);
        };
        plat::ui::Respostas::limpa();
        plat::ui::Guarda([&] { Janelas::Abre(classe_); });
        passo_ = nullptr;
        Tabela().FechaTodos();
        plat::ui::CancelaEncerramento();
    }

    // Messages shown since the last look that carry an engine error raised meanwhile.
    void confere(const QString& classe) {
        const auto& mostradas = plat::ui::Respostas::mostradas();
        const std::lock_guard trava(errosTrava_);
        for (; vistas_ < mostradas.size(); ++vistas_) {
            const QString& m = mostradas[vistas_].texto;
            for (const ErroBanco& e : erros_)
                if (!e.linha.isEmpty() && m.contains(e.linha)) {
                    falhas_.push_back({classe, entrada_, campo_, m + " {" + e.codigos + "}"});
                    break;
                }
        }
        plat::ui::CancelaEncerramento();
    }

    // Rows written since the last look that no window may write.
    void confereLinhas() {
        for (const Conferencia& c : kConferencias) {
            const auto r =
                Logon().executa(QStringLiteral("select ID from %1 where %2")
                                    .arg(QLatin1String(c.tabela), QLatin1String(c.condicao)));
            for (const auto& l : r.linhas()) {
                const QString id = QLatin1String(c.tabela) + " " + l.at(0).toString() + " " +
                                   QLatin1String(c.falha);
                if (!linhasVistas_.insert(id).second) continue;
                falhas_.push_back({classe_, entrada_, "(gravado) " + digitado_, id});
            }
        }
    }

    // Every stored double of the database is finite.
    void confereNumeros() {
        const auto colunas = Logon().executa(
            "select trim(rf.RDB$RELATION_NAME) as T, trim(rf.RDB$FIELD_NAME) as C from "
            "RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
            "join RDB$RELATIONS r on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME where "
            "f.RDB$FIELD_TYPE in (10, 27) and coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 and "
            "r.RDB$VIEW_BLR is null");
        for (const auto& l : colunas.linhas()) {
            const QString t = l.at(0).toString(), c = l.at(1).toString();
            const auto valores = Logon().executa("select \"" + c + "\" from \"" + t +
                                                 "\" where \"" + c + "\" is not null");
            for (const auto& v : valores.linhas())
                if (!std::isfinite(v.at(0).toDouble()))
                    falhas_.push_back({classe_, entrada_, t + "." + c, "valor nao finito"});
        }
    }

    QString classe_, entrada_, campo_, digitado_;  // digitado_: the field of a pass by field
    Regra regra_;
    bool dirigindo_ = false, aninhada_ = false, comChave_ = false, elegivel_ = false;
    std::function<void(QDialog&)> passo_;
    bool noPasso_ = false;
    qsizetype alvo_ = -1, totalCampos_ = 0;
    std::size_t vistas_ = 0;
    std::mutex errosTrava_;
    std::vector<ErroBanco> erros_;
    // After what it fills: it ends first.
    std::optional<plat::db::ObservaErros> observa_;
    std::vector<Falha> falhas_;
    std::set<QString> confirmadas_, campos_, linhasVistas_;
};

// Every registered window, every line edit, every bad input, the window confirmed each time:
// the program lives, shows none of the engine's errors and stores no number that is not finite
// and no money or stock row without its amount, quantity or date.
TEST_P(JanelasTest, EntradaRuimEmCadaCampo) {
    const QStringList classes = Janelas::Classes();
    ASSERT_GT(classes.size(), 20);
    for (const auto& [classe, regra] : Regras())
        EXPECT_TRUE(classes.contains(classe)) << classe.toStdString() << " nao registrada";
    int abertas = 0;
    for (qsizetype i = GetParam(); i < classes.size(); i += kGrupos) {
        classe_ = classes[i];
        SCOPED_TRACE(classe_.toStdString());
        const auto r = Regras().find(classe_);
        regra_ = r == Regras().end() ? Regra{} : r->second;
        // Swept once with every line edit taking the input; a window with a key once more by
        // field: the key and valid values typed, the input in one value field, confirmed, so
        // that no earlier field's refusal hides what a later one stores.
        for (const bool comChave : {false, true}) {
            if (comChave && !regra_.abre) break;
            comChave_ = comChave;
            for (qsizetype alvo = comChave ? 0 : -1;; ++alvo) {
                alvo_ = alvo;
                totalCampos_ = 0;
                for (const QString& entrada : comChave ? EntradasPorCampo() : Entradas()) {
                    entrada_ = entrada;
                    digitado_.clear();
                    elegivel_ = false;
                    plat::ui::Respostas::limpa();
                    vistas_ = 0;
                    {
                        const std::lock_guard trava(errosTrava_);
                        erros_.clear();
                    }
                    campo_ = "(abertura)";
                    plat::ui::Guarda([&] { Janelas::Abre(classe_); });
                    confere(classe_);
                    dirigindo_ = false;
                    Tabela().FechaTodos();
                    confereLinhas();
                    if (alvo >= 0 && !elegivel_) break;
                }
                if (alvo < 0 || alvo + 1 >= totalCampos_) break;
            }
        }
        if (!regra_.motivo && !confirmadas_.count(classe_))
            falhas_.push_back({classe_, "", "(confirma)",
                               regra_.confirma ? "controle de confirmacao nunca pressionado"
                                               : "nenhum controle de confirmacao"});
        confereNumeros();
        ++abertas;
    }
    EXPECT_GT(abertas, 0);
    std::cout << "janelas: " << abertas << ", confirmadas: " << confirmadas_.size()
              << ", campos: " << campos_.size() << std::endl;
    EXPECT_TRUE(falhas_.empty()) << TextoDasFalhas(falhas_);
}

// What the program has written: every row of every table, every generator's value and every
// file of the root but the database's.
QStringList Retrato(const QString& raiz) {
    QStringList r;
    const auto tabelas = Logon().executa(
        "select trim(RDB$RELATION_NAME) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
        "and RDB$VIEW_BLR is null order by 1");
    for (const auto& t : tabelas.linhas()) {
        const QString tabela = t.at(0).toString();
        const auto linhas = Logon().executa("select * from \"" + tabela + "\"");
        for (const auto& l : linhas.linhas()) {
            QStringList valores;
            for (const QVariant& v : l) valores << v.toString();
            r << tabela + ": " + valores.join(u'|');
        }
    }
    const auto geradores = Logon().executa(
        "select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS where "
        "coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1");
    for (const auto& g : geradores.linhas()) {
        const QString nome = g.at(0).toString();
        r << nome + " = " +
                 Logon()
                     .executa("select gen_id(\"" + nome + "\", 0) from RDB$DATABASE")
                     .linha(0)
                     .at(0)
                     .toString();
    }
    for (QDirIterator i(raiz, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         i.hasNext();) {
        QFile f(i.next());
        if (f.fileName().endsWith(QLatin1String(".fdb"), Qt::CaseInsensitive) ||
            !f.open(QIODevice::ReadOnly))
            continue;
        r << f.fileName() + " " +
                 QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
    }
    return r;
}

// What a window offers to the leaving test, by position among its children (the same in every
// window built): its line edits, the buttons and menu items the program's one list takes as
// leaving, and the buttons its rule names as captioned so and not leaving.
struct Saidas {
    QList<QLineEdit*> campos;
    QList<QAbstractButton*> botoes;
    QList<QAction*> itens;
    QList<QAbstractButton*> naoSaem;
};
Saidas SaidasDe(QDialog& d, const Regra& regra) {
    Saidas s;
    QStringList naoSai;
    if (regra.naoSai) naoSai = QString::fromUtf8(regra.naoSai).split(u'|');
    for (QLineEdit* e : d.findChildren<QLineEdit*>())
        if (e->window() == &d) s.campos << e;
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
        if (b->window() != &d || !(qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)))
            continue;
        // A caption of the list that does not leave is one the rule names, or a failure.
        if (naoSai.contains(SemAtalho(b->text())) ||
            (plat::ui::LegendaDeSaida(b->text()) && !plat::ui::BotaoDeSaida(b)))
            s.naoSaem << b;
        else if (plat::ui::BotaoDeSaida(b))
            s.botoes << b;
    }
    // The items of the menus on the bar; a menu's title is no item.
    for (QMenuBar* barra : d.findChildren<QMenuBar*>())
        for (const QAction* titulo : barra->actions())
            if (barra->window() == &d && titulo->menu())
                for (QAction* a : titulo->menu()->actions())
                    if (!a->menu() && plat::ui::ItemDeSaida(a)) s.itens << a;
    return s;
}
bool Aberto(const QWidget* w) {
    return w && w->isVisible() && w->isEnabled();
}
// A field whose text a dataset takes when it is left: its hand-over is its check.
bool Ligado(const QLineEdit* e) {
    return e->findChild<plat::data::Vinculo*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

// In every window, each field with an Exit or bound to a dataset holds a value typed with no Tab
// after it, then one click on a button or one pick of a menu item that leaves or drops what was
// typed: whatever the Exit would make of the value, the click reaches the button or the item
// (whose handler closes the window or clears it) and no message is shown. A button the window's
// rule names as captioned so and not leaving is no leaving one to the click rule, and every
// button the list's captions name is leaving unless the rule names it.
TEST_P(JanelasTest, BotaoDeSaidaSaiComCampoRecusado) {
    const QStringList classes = Janelas::Classes();
    poePasso();
    int cliques = 0;
    for (qsizetype c = GetParam(); c < classes.size(); c += kGrupos) {
        classe_ = classes[c];
        const auto r = Regras().find(classe_);
        const Regra regra = r == Regras().end() ? Regra{} : r->second;
        std::set<qsizetype> tentados;
        // Once as the window opens; once more with its key typed, for the value fields that
        // only the key opens.
        for (const bool comChave : {false, true}) {
            if (comChave && !regra.abre) break;
            const auto abre = [&](const std::function<void(Chave&, const Saidas&)>& p) {
                abreCom(regra, comChave,
                        [&](QDialog& d, Chave& chave) { p(chave, SaidasDe(d, regra)); });
            };
            std::vector<qsizetype> campos, botoes, itens;
            qsizetype totalBotoes = 0;
            abre([&](const Chave& chave, const Saidas& s) {
                totalBotoes = s.botoes.size();
                for (qsizetype i = 0; i < s.campos.size(); ++i) {
                    const QLineEdit* e = s.campos[i];
                    if ((plat::ui::TemSaida(e) || Ligado(e)) && Aberto(e) && !e->isReadOnly() &&
                        !chave.chave(e) && tentados.insert(i).second)
                        campos.push_back(i);
                }
                for (qsizetype j = 0; j < s.botoes.size(); ++j)
                    if (Aberto(s.botoes[j])) botoes.push_back(j);
                for (qsizetype j = 0; j < s.itens.size(); ++j)
                    if (s.itens[j]->isEnabled() && s.itens[j]->isVisible()) itens.push_back(j);
                if (comChave) return;
                const QStringList naoSai =
                    regra.naoSai ? QString::fromUtf8(regra.naoSai).split(u'|') : QStringList();
                for (const QString& legenda : naoSai)
                    if (std::none_of(s.naoSaem.begin(), s.naoSaem.end(), [&](auto* b) {
                            return SemAtalho(b->text()) == legenda &&
                                   plat::ui::LegendaDeSaida(b->text());
                        }))
                        falhas_.push_back({classe_, "", legenda, "sem botao de legenda de saida"});
                for (const QAbstractButton* b : s.naoSaem) {
                    const QString legenda = SemAtalho(b->text());
                    if (!naoSai.contains(legenda))
                        falhas_.push_back({classe_, "", legenda, "nao sai da janela, sem regra"});
                    else if (plat::ui::BotaoDeSaida(b))
                        falhas_.push_back(
                            {classe_, "", legenda, "tomado como saida, mas nao sai da janela"});
                }
            });
            // A button by its position among the leaving buttons; past them, a menu item.
            std::vector<qsizetype> alvos = botoes;
            for (const qsizetype j : itens) alvos.push_back(totalBotoes + j);
            for (const qsizetype i : campos)
                for (const QString& entrada : EntradasRecusadas())
                    for (const qsizetype j : alvos)
                        abre([&](const Chave&, const Saidas& s) {
                            const QPointer<QLineEdit> e = s.campos.value(i);
                            const bool item = j >= s.botoes.size();
                            const QPointer<QAbstractButton> b = s.botoes.value(j);
                            const QPointer<QAction> a = s.itens.value(j - s.botoes.size());
                            // Reaching the field runs the Exit of the one the cursor was in,
                            // which may send it elsewhere after the event.
                            for (int vez = 0; vez < 3 && Aberto(e) && !e->hasFocus(); ++vez) {
                                e->setFocus(Qt::TabFocusReason);
                                QApplication::processEvents();
                            }
                            if (!Aberto(e) || !e->hasFocus() || (item ? !a : !Aberto(b))) return;
                            e->selectAll();
                            Digita(e, entrada);
                            const QString campo = NomeCampo(e, i),
                                          saida = SemAtalho(item ? a->text() : b->text());
                            int clicou = 0;
                            const auto ligacao =
                                item ? QObject::connect(a, &QAction::triggered,
                                                        [&clicou] { ++clicou; })
                                     : QObject::connect(b, &QAbstractButton::clicked,
                                                        [&clicou] { ++clicou; });
                            const auto vistas = plat::ui::Respostas::mostradas().size();
                            if (item)
                                teste::Escolhe(a);
                            else
                                teste::Clica(b);
                            QObject::disconnect(ligacao);
                            ++cliques;
                            QStringList mensagens;
                            const auto& mostradas = plat::ui::Respostas::mostradas();
                            for (auto k = vistas; k < mostradas.size(); ++k)
                                mensagens << mostradas[k].texto.simplified();
                            if (clicou != 1 || !mensagens.isEmpty())
                                falhas_.push_back(
                                    {classe_, entrada, campo,
                                     "\"" + saida + "\" " +
                                         (clicou != 1 ? QStringLiteral("nao agiu ao clique")
                                                      : "mostrou " + mensagens.join(" / "))});
                        });
        }
    }
    std::cout << "cliques em botoes de saida: " << cliques << std::endl;
    EXPECT_GT(cliques, 0);
    EXPECT_TRUE(falhas_.empty()) << TextoDasFalhas(falhas_);
}

// The controls whose click a field's Exit meets, by position among the window's children (the
// same in every window built): the buttons a click gives the focus to, and the menu items. A
// button that takes no focus by a click leaves the field's Exit unrun, whatever it does.
struct Controles {
    QList<QAbstractButton*> botoes;
    QList<QAction*> itens;
};
Controles ControlesDe(QDialog& d) {
    Controles c;
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
        if (b->window() == &d && (qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)) &&
            (b->focusPolicy() & Qt::ClickFocus))
            c.botoes << b;
    for (QMenuBar* barra : d.findChildren<QMenuBar*>())
        if (barra->window() == &d)
            for (const QAction* titulo : barra->actions())
                if (titulo->menu())
                    for (QAction* a : titulo->menu()->actions())
                        if (!a->menu() && !a->isSeparator()) c.itens << a;
    return c;
}

// What a control did, acted on alone.
enum class Efeito {
    Ausente,   // not there, or not enabled, in this state of the window
    Nada,      // none of the two below
    Sai,       // the window closed, with no other window opened and nothing written
    Descarta,  // the window stayed, no message, no other window, nothing written, and what was
               // typed is gone from its field
};

// A reading of its own of the controls that leave a window or drop what was typed, against the
// program's one list: in every window, as it opens and with its key typed, each control above is
// acted on by itself (a button pressed as by its shortcut, an item picked), with a value typed
// into the field the cursor is in and no field left on the way, so that what it does is its
// handler's own. Whatever leaves or drops in one of the two states is what the list takes as
// leaving, and nothing else is.
TEST_P(JanelasTest, ListaDeSaidasConfereComOQueCadaControleFaz) {
    const QStringList classes = Janelas::Classes();
    poePasso();
    int acionados = 0;
    for (qsizetype c = GetParam(); c < classes.size(); c += kGrupos) {
        classe_ = classes[c];
        const auto r = Regras().find(classe_);
        const Regra regra = r == Regras().end() ? Regra{} : r->second;
        struct Visto {
            QString legenda;
            bool naLista = false, faz = false;
        };
        std::map<qsizetype, Visto> vistos;  // by position: the buttons, then the items
        for (const bool comChave : {false, true}) {
            if (comChave && !regra.abre) break;
            const auto abre = [&](const std::function<void(QDialog&)>& p) {
                abreCom(regra, comChave, [&](QDialog& d, Chave&) {
                    if (d.isVisible()) p(d);
                });
            };
            qsizetype total = 0;
            abre([&](QDialog& d) {
                const Controles cs = ControlesDe(d);
                total = cs.botoes.size() + cs.itens.size();
            });
            for (qsizetype k = 0; k < total; ++k) {
                Efeito efeito = Efeito::Ausente;
                abre([&](QDialog& d) {
                    const QPointer<QDialog> janela = &d;
                    const Controles cs = ControlesDe(d);
                    const QPointer<QAbstractButton> b = cs.botoes.value(k);
                    const QPointer<QAction> a = cs.itens.value(k - cs.botoes.size());
                    if (b ? !Aberto(b) : !(a && a->isEnabled() && a->isVisible())) return;
                    // A confirm that closes the window or clears it acts on what was typed, in
                    // ways this reading cannot see all of (a value kept for the opener).
                    if (b && Confirmadores(d, regra).contains(b.data())) return;
                    if (b && regra.doRegistro &&
                        QString::fromUtf8(regra.doRegistro)
                            .split(u'|')
                            .contains(SemAtalho(b->text())))
                        return;
                    auto& visto = vistos[k];
                    visto.legenda = SemAtalho(b ? b->text() : a->text());
                    visto.naLista = b ? plat::ui::BotaoDeSaida(b) : plat::ui::ItemDeSaida(a.data());
                    auto* foco = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                    if (!foco || foco->window() != &d || !Aberto(foco) || foco->isReadOnly()) {
                        foco = nullptr;
                        for (QLineEdit* e : d.findChildren<QLineEdit*>())
                            if (e->window() == &d && Aberto(e) && !e->isReadOnly()) {
                                plat::ui::Foca(e);
                                QApplication::processEvents();
                                foco = e;
                                break;
                            }
                    }
                    const QPointer<QLineEdit> campo = foco;
                    QString digitado;
                    if (campo && campo->hasFocus()) {
                        campo->selectAll();
                        Digita(campo, "7");
                        if (campo) digitado = campo->text();
                    }
                    if (!janela || !d.isVisible() || (b ? !Aberto(b) : !a)) return;
                    const auto abertas = plat::ui::Roteiro::abertas().size();
                    const auto vistas = plat::ui::Respostas::mostradas().size();
                    const QStringList antes = Retrato(raiz.caminho());
                    // A handler that moves the cursor on from the field runs its Exit: what
                    // happens then is not the handler's own.
                    bool deixou = false;
                    const auto vigia = QObject::connect(
                        qApp, &QApplication::focusChanged, [&](QWidget* de, QWidget* para) {
                            if (de && de == campo && para && para->window() == de->window())
                                deixou = true;
                        });
                    if (b)
                        b->click();
                    else
                        a->trigger();
                    QApplication::processEvents();
                    QObject::disconnect(vigia);
                    ++acionados;
                    const bool outra = plat::ui::Roteiro::abertas().size() != abertas || deixou;
                    const bool gravou = Retrato(raiz.caminho()) != antes;
                    if (outra || gravou)
                        efeito = Efeito::Nada;
                    else if (!janela || !d.isVisible())
                        efeito = Efeito::Sai;
                    else if (campo && !digitado.isEmpty() && campo->text() != digitado &&
                             plat::ui::Respostas::mostradas().size() == vistas)
                        efeito = Efeito::Descarta;
                    else
                        efeito = Efeito::Nada;
                });
                if (efeito == Efeito::Sai || efeito == Efeito::Descarta) vistos[k].faz = true;
            }
        }
        for (const auto& [k, v] : vistos)
            if (v.faz != v.naLista)
                falhas_.push_back(
                    {classe_, "", v.legenda,
                     v.faz ? "sai da janela ou descarta o digitado, mas a lista nao o toma assim"
                           : "a lista o toma como saida, mas nao sai nem descarta o digitado"});
    }
    std::cout << "controles acionados: " << acionados << std::endl;
    EXPECT_GT(acionados, 0);
    EXPECT_TRUE(falhas_.empty()) << TextoDasFalhas(falhas_);
}

// In every window that has keys of its own, each of its keys pressed under a real message box:
// nothing is written, no second box and no other window comes, and the window stays.
TEST_P(JanelasTest, TeclaNaoAgeSobUmaMensagem) {
    const QStringList classes = Janelas::Classes();
    // The bill window then holds the fixture's slip.
    const QString escolhido = CodigoEscolhido;
    CodigoEscolhido = "000012";
    struct Tecla {
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
    };
    QList<Tecla> teclas;
    for (int k = Qt::Key_F1; k <= Qt::Key_F12; ++k) teclas << Tecla{Qt::Key(k), Qt::NoModifier};
    for (int k = Qt::Key_1; k <= Qt::Key_9; ++k) teclas << Tecla{Qt::Key(k), Qt::ShiftModifier};
    QStringList comTeclas;
    bool dentro = false;
    plat::ui::Roteiro::definePadrao([&](QDialog& d) {
        if (AtendeSupervisor(d)) return;
        if (!dentro) {
            dentro = true;
            QApplication::setActiveWindow(&d);
            const bool ativa = QTest::qWaitForWindowActive(&d);
            if (plat::ui::TeclasAtuais().janela() == &d) {
                comTeclas << classe_;
                EXPECT_TRUE(ativa) << classe_.toStdString();
                const QPointer<QDialog> janela = &d;
                const QStringList antes = Retrato(raiz.caminho());
                QStringList abertas = plat::ui::Roteiro::abertas();
                for (const Tecla& t : teclas) {
                    const QString nome = QKeySequence(QKeyCombination(t.mod, t.tecla)).toString();
                    const QStringList trazidas = teste::SobUmaMensagem([&] {
                        QWidget* foco = QApplication::focusWidget();
                        QTest::keyClick(foco ? foco : QApplication::activeWindow(), t.tecla, t.mod);
                        QApplication::processEvents();
                    });
                    if (!trazidas.isEmpty())
                        falhas_.push_back({classe_, nome, "(tecla)",
                                           "mostrou " + trazidas.join(" / ").simplified()});
                    if (plat::ui::Roteiro::abertas() != abertas) {
                        abertas = plat::ui::Roteiro::abertas();
                        falhas_.push_back({classe_, nome, "(tecla)", "abriu " + abertas.last()});
                    }
                    if (!janela || !janela->isVisible()) {
                        falhas_.push_back({classe_, nome, "(tecla)", "a janela fechou"});
                        break;
                    }
                }
                if (Retrato(raiz.caminho()) != antes)
                    falhas_.push_back({classe_, "", "(tecla)", "gravou"});
            }
            dentro = false;
        }
        if (d.isVisible()) d.reject();
    });
    for (qsizetype c = GetParam(); c < classes.size(); c += kGrupos) {
        classe_ = classes[c];
        plat::ui::Respostas::limpa();
        plat::ui::Guarda([&] { Janelas::Abre(classe_); });
        Tabela().FechaTodos();
        plat::ui::CancelaEncerramento();
    }
    CodigoEscolhido = escolhido;
    std::cout << "janelas com teclas: " << comTeclas.join(' ').toStdString() << std::endl;
    // The windows known to have keys of their own are found so.
    for (const char* classe : {"TFormFecCom", "TFormBalcao", "TFormCadDupX"})
        if (classes.indexOf(classe) % kGrupos == GetParam()) {
            EXPECT_TRUE(comTeclas.contains(classe)) << classe;
        }
    EXPECT_TRUE(falhas_.empty()) << TextoDasFalhas(falhas_);
}

INSTANTIATE_TEST_SUITE_P(Grupos, JanelasTest, ::testing::Range(0, kGrupos),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "grupo" + std::to_string(i.param + 1);
                         });

}  // namespace
