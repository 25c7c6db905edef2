#include "backoffice/UnitExpExcel.h"
#include "foundation/Config.h"
#include "foundation/UnitLogon.h"
#include "platform/report/Modelo.h"
#include "tests/support/Exportacoes.h"
#include "tests/support/Janela.h"
#include "tests/support/LimiteArquivo.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <functional>

namespace {

using plat::report::Item;
using plat::report::Modelo;

// What a disk that fills part-way leaves room for.
constexpr rlim_t kLivre = 4096;

// Pages whose every export is larger than kLivre.
Modelo Paginas() {
    Modelo m;
    m.tamanho = QSizeF(210, 297);
    m.titulo = QStringLiteral("Vendas");
    for (int p = 0; p < 3; ++p) {
        m.paginas.emplace_back();
        for (int l = 0; l < 50; ++l) {
            Item nome;
            nome.area = QRectF(10, 10 + l * 5, 100, 4);
            nome.texto = QStringLiteral("Açaí na tigela %1").arg(p * 50 + l);
            Item valor = nome;
            valor.area.moveLeft(150);
            valor.alinhamento = plat::report::Alinhamento::Direita;
            valor.texto = QStringLiteral("1.%1,50").arg(p * 50 + l, 3, 10, QLatin1Char('0'));
            m.paginas.back().itens.push_back(nome);
            m.paginas.back().itens.push_back(valor);
        }
    }
    return m;
}

QByteArray Conteudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

class ExportacaoTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        TFormExpExcel::Abridor = [](const QString&) { return true; };
    }
    void TearDown() override {
        TFormExpExcel::Abridor = {};
        JanelaTest::TearDown();
    }
};

// Every file written for the user is whole or is not there: past the room left, the export
// says why, leaves no cut file and keeps the older one it would have replaced.
TEST_F(ExportacaoTest, DiscoCheioNaoDeixaArquivoCortado) {
    const Modelo m = Paginas();
    const QString saida = raiz.caminho() + QStringLiteral("/saida");
    ASSERT_TRUE(QDir().mkpath(saida));
    const QString registros = PastaTessmor() + QStringLiteral("/Exporta");
    for (int i = 1; i <= 40; ++i)
        Logon().executa("insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (?, ?, ?, ?)",
                        {i, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                         QStringLiteral("Açaí na tigela %1").arg(i), 12.5 + i});

    TFormExpExcel janela;
    const struct {
        const char* nome;
        const char* arquivo;  // null: the register export names its own file
        std::function<void(const QString&)> exporta;
    } casos[] = {
        {"pdf", "e.pdf", [&](const QString& c) { teste::PelaVisualizacao(m, "PDF", c); }},
        {"texto", "e.txt", [&](const QString& c) { teste::PelaVisualizacao(m, "Texto", c); }},
        {"rtf", "e.rtf", [&](const QString& c) { teste::PelaVisualizacao(m, "RTF", c); }},
        {"html", "e.html", [&](const QString& c) { teste::PelaVisualizacao(m, "HTML", c); }},
        {"planilha", "e.xlsx",
         [&](const QString& c) { teste::PelaVisualizacao(m, "Planilha", c); }},
        {"impressao", "impresso.pdf",
         [&](const QString& c) { teste::PelaVisualizacao(m, "Imprimir", c); }},
        {"cadastro", nullptr, [&](const QString&) { janela.BitBtn1->click(); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const bool cadastro = caso.arquivo == nullptr;
        const QString novo = cadastro ? QString() : saida + '/' + caso.arquivo;
        auto gravados = [&] {
            return cadastro ? QDir(registros).entryList(QDir::Files)
                            : QDir(saida).entryList({caso.arquivo}, QDir::Files);
        };
        auto cheio = [&](const QString& caminho) {
            plat::ui::Respostas::limpa();
            teste::LimiteArquivo limite(kLivre);
            caso.exporta(caminho);
        };
        // The program's words, naming the file.
        const QString palavras =
            (cadastro ? QStringLiteral("Não foi possível exportar: ") : QString()) +
            QStringLiteral("nao foi possivel gravar ");
        const QString nomeado = cadastro ? registros + QStringLiteral("/PRODUTOS_") : novo;

        cheio(novo);
        EXPECT_EQ(gravados().join(' ').toStdString(), "");
        const QString dito = mensagens().join('\n');
        EXPECT_TRUE(mensagens().size() == 1 && dito.startsWith(palavras) && dito.contains(nomeado))
            << dito.toStdString();

        if (!cadastro) {
            QFile velho(novo);
            ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
            velho.write("antigo");
            velho.close();
            cheio(novo);
            EXPECT_EQ(Conteudo(novo).left(20).toStdString(), "antigo");
            EXPECT_EQ(mensagens().size(), 1);
        }

        // With room, the same export is whole and larger than the room was: the limit cut it.
        plat::ui::Respostas::limpa();
        caso.exporta(novo);
        EXPECT_EQ(mensagens().join('\n').toStdString(), "");
        ASSERT_EQ(gravados().size(), 1);
        const QString feito = (cadastro ? registros : saida) + '/' + gravados()[0];
        EXPECT_GT(QFile(feito).size(), qint64(kLivre));
        if (QString(caso.arquivo).endsWith(".pdf")) {
            EXPECT_TRUE(teste::TextoDoPdf(feito).contains("Açaí na tigela 149"));
        }
    }
}

}  // namespace
