#include "platform/sheet/Planilha.h"

#include "platform/process/Programa.h"
#include "platform/text/ArquivoLinhas.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <cerrno>

namespace plat::sheet {

void Folha::texto(int linha, int coluna, const QString& v, bool negrito) {
    celulas_[{linha, coluna}] = {v, negrito};
}

void Folha::numero(int linha, int coluna, double v, bool negrito) {
    celulas_[{linha, coluna}] = {v, negrito};
}

void Folha::data(int linha, int coluna, const QDate& v, bool negrito) {
    celulas_[{linha, coluna}] = {v, negrito};
}

void Folha::valor(int linha, int coluna, const QVariant& v, bool negrito) {
    celulas_[{linha, coluna}] = {v, negrito};
}

void Folha::cabecalho(int linha, const QStringList& titulos, int coluna) {
    for (int i = 0; i < titulos.size(); ++i) texto(linha, coluna + i, titulos[i], true);
}

void Folha::largura(int coluna, double caracteres) {
    larguras_[coluna] = caracteres;
}

Folha& Planilha::folha(const QString& nome) {
    const QString n = nome.isEmpty() ? QStringLiteral("Planilha%1").arg(folhas_.size() + 1) : nome;
    folhas_.push_back(std::make_unique<Folha>(n));
    return *folhas_.back();
}

namespace {

lxw_datetime Momento(const QDateTime& d) {
    return {d.date().year(), d.date().month(),  d.date().day(),
            d.time().hour(), d.time().minute(), d.time().second() + d.time().msec() / 1000.0};
}

bool Numerico(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

// The save's own failure, as this layer throws it.
[[noreturn]] void Falha(const QString& caminho, int erro) {
    try {
        plat::text::falhaGravacao(caminho, erro);
    } catch (const std::runtime_error& e) {
        throw Erro(e.what());
    }
}

}  // namespace

void Planilha::grava(const QString& caminho) const {
    // The library writes by name, in place: it writes a scratch copy in a folder of our own,
    // which is then saved whole as every export is. The folder is beside the file: what a kill
    // leaves is where the next export there cleans up, not in the system's temporary folder.
    const QString pasta = QFileInfo(caminho).absolutePath();
    if (!plat::text::criaPastaPrivada(pasta)) Falha(caminho, errno);
    plat::text::PastaRascunho rascunho;
    if (!rascunho.cria(pasta, QStringLiteral(".planilha-"))) Falha(caminho, errno);
    const QString copia = rascunho.caminho() + QStringLiteral("/planilha.xlsx");
    const QByteArray nomeArquivo = QFile::encodeName(copia);
    // Its own scratch files too, which it names in the system's temporary folder otherwise.
    QByteArray pastaRascunho = QFile::encodeName(rascunho.caminho());
    lxw_workbook_options opcoes{};
    opcoes.tmpdir = pastaRascunho.data();
    lxw_workbook* wb = workbook_new_opt(nomeArquivo.constData(), &opcoes);
    if (!wb) throw Erro("não foi possível criar a planilha " + caminho.toStdString());

    // Four formats cover every cell: plain or bold, with or without the date pattern.
    lxw_format* negrito = workbook_add_format(wb);
    format_set_bold(negrito);
    lxw_format* data = workbook_add_format(wb);
    format_set_num_format(data, "dd/mm/yy");
    lxw_format* dataNegrito = workbook_add_format(wb);
    format_set_num_format(dataNegrito, "dd/mm/yy");
    format_set_bold(dataNegrito);
    lxw_format* momento = workbook_add_format(wb);
    format_set_num_format(momento, "dd/mm/yy hh:mm:ss");

    for (const auto& f : folhas_) {
        const QByteArray nome = f->nome().left(31).toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(wb, nome.constData());
        if (!ws) {
            workbook_close(wb);
            throw Erro("nome de folha inválido: " + f->nome().toStdString());
        }
        for (const auto& [coluna, largura] : f->larguras())
            worksheet_set_column(ws, coluna, coluna, largura, nullptr);
        for (const auto& [pos, c] : f->celulas()) {
            const auto [linha, coluna] = pos;
            const QVariant& v = c.valor;
            if (v.isNull()) continue;
            if (Numerico(v)) {
                worksheet_write_number(ws, linha, coluna, v.toDouble(),
                                       c.negrito ? negrito : nullptr);
            } else if (v.typeId() == QMetaType::QDate) {
                lxw_datetime d = Momento(QDateTime(v.toDate(), QTime(0, 0)));
                worksheet_write_datetime(ws, linha, coluna, &d, c.negrito ? dataNegrito : data);
            } else if (v.typeId() == QMetaType::QDateTime) {
                lxw_datetime d = Momento(v.toDateTime());
                worksheet_write_datetime(ws, linha, coluna, &d, momento);
            } else {
                const QByteArray t = v.toString().toUtf8();
                worksheet_write_string(ws, linha, coluna, t.constData(),
                                       c.negrito ? negrito : nullptr);
            }
        }
    }
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        // A failed file operation leaves the system's reason in errno.
        if (rc == LXW_ERROR_ZIP_FILE_OPERATION || rc == LXW_ERROR_CREATING_XLSX_FILE)
            Falha(caminho, errno);
        throw Erro("não foi possível gravar a planilha " + caminho.toStdString() + ": " +
                   lxw_strerror(rc));
    }
    QFile f(copia);
    if (!f.open(QIODevice::ReadOnly)) Falha(caminho, errno);
    try {
        plat::text::gravaArquivo(caminho, f.readAll());
    } catch (const std::runtime_error& e) {
        throw Erro(e.what());
    }
}

// The desktop's opener, as Qt's own would start it, but holding none of our open files.
bool AbreNoPrograma(const QString& caminho) {
    return plat::process::IniciaPrograma(QStringLiteral("xdg-open"), {caminho});
}

}  // namespace plat::sheet
