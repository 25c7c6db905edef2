#include "backoffice/UnitExpExcel.h"

#include "backoffice/RelatorioEstoque.h"
#include "foundation/Config.h"
#include "foundation/UnitLogon.h"
#include "platform/sheet/Planilha.h"
#include "platform/text/ArquivoLinhas.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

struct Tabela {
    const char* nome;
    const char* colunas;
};

// The columns and their order are the export's.
Tabela DaExportacao(Exportacao qual) {
    switch (qual) {
        case Exportacao::Produtos:
            return {"PRODUTOS", "CODIGO, NOME, VALOR, UNIDADE, CUSTO, MEDIO"};
        case Exportacao::Fornecedores:
            return {"FORNECEDOR",
                    "CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CEP, FONE, FAX, ESTADUAL, CNPJ, "
                    "EMAIL"};
        case Exportacao::Clientes:
            break;
    }
    return {"CLIENTES",
            "CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CEP, FONE, FAX, VEDEDOR, NASC, RG, CPF"};
}

// The workbook is saved whole under a name of its own in the folder, then linked to the first
// free name of the table and the moment: a kill during the write leaves no file under a final
// name, and the link refuses a name that is taken, so two exports of one second get two files.
QString GravaComNomeNovo(const plat::sheet::Planilha& planilha, const QString& tabela) {
    const QString pasta = PastaTessmor() + QStringLiteral("/Exporta");
    if (!plat::text::criaPastaPrivada(pasta))
        throw std::runtime_error("nao foi possivel criar " + pasta.toStdString());
    const QString base = pasta + '/' + tabela + '_' +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    const QString primeiro = base + QStringLiteral(".xlsx");
    QTemporaryDir rascunho(pasta + QStringLiteral("/.gravando-XXXXXX"));
    if (!rascunho.isValid())
        throw std::runtime_error("nao foi possivel gravar " + primeiro.toStdString() + ": " +
                                 rascunho.errorString().toStdString());
    const QString inteiro = rascunho.filePath(QFileInfo(primeiro).fileName());
    try {
        planilha.grava(inteiro);
    } catch (const std::runtime_error& e) {
        // Told under the name the user looks for.
        throw std::runtime_error(
            QString::fromUtf8(e.what()).replace(inteiro, primeiro).toStdString());
    }
    const QByteArray origem = QFile::encodeName(inteiro);
    for (int n = 1;; ++n) {
        const QString caminho = n > 1 ? base + QStringLiteral("_%1.xlsx").arg(n) : primeiro;
        if (::link(origem.constData(), QFile::encodeName(caminho).constData()) == 0) return caminho;
        if (errno != EEXIST)
            throw std::runtime_error("nao foi possivel gravar " + caminho.toStdString() + ": " +
                                     std::strerror(errno));
    }
}

}  // namespace

QString ExportaPlanilha(plat::db::Conexao& c, Exportacao qual,
                        const std::function<void(int, int)>& progresso) {
    const Tabela t = DaExportacao(qual);
    // Both names come from the fixed list above.
    const auto r = c.executa(QStringLiteral("select ") + t.colunas + QStringLiteral(" from ") +
                             t.nome + QStringLiteral(" order by ID"));
    plat::sheet::Planilha planilha;
    auto& folha = planilha.folha(QString::fromUtf8(t.nome));
    const QStringList nomes = QString::fromUtf8(t.colunas).split(QStringLiteral(", "));
    for (int i = 0; i < nomes.size(); ++i) folha.texto(0, i, nomes[i]);
    const int total = int(r.tamanho());
    int linha = 1;
    for (const auto& l : r.linhas()) {
        for (int i = 0; i < nomes.size(); ++i) {
            const QVariant& v = l[i];
            if (i == 0 && qual == Exportacao::Produtos)
                folha.texto(linha, 0, QStringLiteral("Cod:") + v.toString());
            else if (v.typeId() == QMetaType::QString)
                folha.texto(linha, i, v.toString());
            else
                folha.valor(linha, i, v);
        }
        if (progresso) progresso(linha - 1, total);
        ++linha;
    }
    return GravaComNomeNovo(planilha, QString::fromUtf8(t.nome));
}

std::function<bool(const QString&)> TFormExpExcel::Abridor = plat::sheet::AbreNoPrograma;

TFormExpExcel::TFormExpExcel(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormExpExcel");
    setWindowTitle("Exporta para Excel");
    BitBtn1 = new QPushButton("Exportar Arquivo de Produtos");
    BitBtn2 = new QPushButton("Exportar Arquivo de Fornecedores");
    BitBtn4 = new QPushButton("Exportar Arquivo de Clientes");
    ProgressBar1 = BarraProgresso();
    BitBtn3 = new QPushButton("Retornar");
    MontaJanelaEstoque(this,
                       {{QString(), BitBtn1},
                        {QString(), BitBtn2},
                        {QString(), BitBtn4},
                        {QString(), ProgressBar1}},
                       {BitBtn3});
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn3);
    const std::pair<QPushButton*, Exportacao> botoes[] = {{BitBtn1, Exportacao::Produtos},
                                                          {BitBtn2, Exportacao::Fornecedores},
                                                          {BitBtn4, Exportacao::Clientes}};
    for (const auto& [botao, qual] : botoes)
        connect(botao, &QPushButton::clicked, this,
                [this, qual] { plat::ui::Guarda([&] { Exporta(qual); }); });
}

void TFormExpExcel::Exporta(Exportacao qual) {
    QString caminho;
    try {
        caminho = ExportaPlanilha(Logon(), qual, [this](int registro, int total) {
            MoveProgresso(ProgressBar1, registro, total);
        });
    } catch (const std::runtime_error& e) {
        ProgressBar1->setValue(0);
        plat::ui::Mensagem(QStringLiteral("Não foi possível exportar: ") +
                           QString::fromUtf8(e.what()));
        return;
    }
    ProgressBar1->setValue(0);
    if (!Abridor || !Abridor(caminho))
        plat::ui::Mensagem(QStringLiteral("Arquivo gravado em ") + caminho);
}
