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
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace {

struct TabelaExportada {
    const char* nome;
    const char* colunas;
};

// The columns and their order are the export's.
TabelaExportada DaExportacao(Exportacao qual) {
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

// Puts the whole file under `destino`, or false when the name is taken. A link refuses a taken
// name; a file system without links (FAT, exFAT, some network mounts) gets a rename that refuses
// it too.
bool PoeSemSubstituir(const QString& origem, const QString& destino) {
    const QByteArray de = QFile::encodeName(origem);
    const QByteArray para = QFile::encodeName(destino);
    if (::link(de.constData(), para.constData()) == 0) return true;
    const int semLink = errno;
    if (semLink == EEXIST) return false;
    if (::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, para.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST) return false;
    // A rename the file system cannot refuse so tells nothing of why the link failed.
    plat::text::falhaGravacao(destino, errno == EINVAL || errno == ENOSYS ? semLink : errno);
}

// The workbook is saved whole in a folder of its own, then put under the first free name of the
// table and the moment: a kill during the write leaves no file under a final name, and a taken
// name is refused, so two exports of one second get two files.
QString GravaComNomeNovo(const plat::sheet::Planilha& planilha, const QString& tabela) {
    const QString pasta = PastaTessmor() + QStringLiteral("/Exporta");
    if (!plat::text::criaPastaPrivada(pasta))
        throw std::runtime_error("nao foi possivel criar " + pasta.toStdString());
    const QString base = pasta + '/' + tabela + '_' +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    const QString primeiro = base + QStringLiteral(".xlsx");
    // Exporta may be shared by workstations: what an export killed part-way left goes, what one
    // still writing holds stays.
    plat::text::PastaRascunho rascunho;
    if (!rascunho.cria(pasta, QStringLiteral(".gravando-")))
        plat::text::falhaGravacao(primeiro, errno);
    const QString inteiro = rascunho.caminho() + '/' + QFileInfo(primeiro).fileName();
    try {
        planilha.grava(inteiro);
    } catch (const std::runtime_error& e) {
        // Told under the name the user looks for.
        throw std::runtime_error(
            QString::fromUtf8(e.what()).replace(inteiro, primeiro).toStdString());
    }
    for (int n = 1;; ++n) {
        const QString caminho = n > 1 ? base + QStringLiteral("_%1.xlsx").arg(n) : primeiro;
        if (PoeSemSubstituir(inteiro, caminho)) return caminho;
    }
}

}  // namespace

QString ExportaPlanilha(plat::db::Conexao& c, Exportacao qual,
                        const std::function<void(int, int)>& progresso) {
    const TabelaExportada t = DaExportacao(qual);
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
