#include "platform/db/FalhaGravacao.h"

#include "platform/db/Fb.h"

#include <QRegularExpression>

#include <string_view>

namespace plat::db {

namespace {

struct TextoDoMotor {
    std::intptr_t codigo;
    const char* texto;
};

// First match wins: the more telling codes of a status vector come first.
const TextoDoMotor kTextos[] = {
    {isc_unique_key_violation,
     "Registro já gravado com esta chave (talvez por outra estação)... confira antes de gravar"},
    {isc_no_dup,
     "Registro já gravado com esta chave (talvez por outra estação)... confira antes de gravar"},
    {isc_foreign_key, "Registro ligado a outros cadastros... a operação não é permitida"},
    {isc_lock_conflict, "Registro em uso em outra estação... tente de novo"},
    {isc_update_conflict, "Registro em uso em outra estação... tente de novo"},
    {isc_deadlock, "Registro em uso em outra estação... tente de novo"},
    {isc_lock_timeout, "Registro em uso em outra estação... tente de novo"},
    {isc_string_truncation, "Texto maior do que o campo aceita"},
    {isc_numeric_out_of_range, "Valor fora do limite do campo"},
    {isc_arith_except, "Valor fora do limite do campo"},
    {isc_not_valid, "Valor não aceito por um campo (vazio ou inválido)"},
    {isc_check_constraint, "Valor não aceito por um campo (vazio ou inválido)"},
    {isc_no_priv, "O usuário do banco de dados não tem permissão para esta operação"},
    {isc_login, "O servidor recusou o usuário ou a senha do banco de dados... avise o responsável"},
    {isc_shutdown,
     "O banco de dados está fechado para manutenção no servidor... tente de novo mais tarde"},
    {isc_sort_err, "Falta espaço de trabalho no servidor... avise o responsável pelo servidor"},
};

const char* kDiscoCheio = "O disco do servidor está cheio... avise o responsável pelo servidor";
const char* kDisco = "Falha de leitura ou gravação no disco do servidor... avise o responsável";

}  // namespace

QString TextoErro(const Erro& e) {
    if (e.emDuvida()) return MsgGravacaoIncerta;
    // The server's paths mean nothing at the till, and are the server's own business.
    static const QRegularExpression caminho(QStringLiteral("\"/[^\"]*\""));
    const QString motor = QString::fromUtf8(e.what()).replace(caminho, QStringLiteral("\"…\""));
    const std::string_view bruto(e.what());
    const char* texto = nullptr;
    if (bruto.find("No space left on device") != std::string_view::npos ||
        bruto.find("Disk full") != std::string_view::npos)
        texto = kDiscoCheio;
    for (const auto& t : kTextos)
        if (!texto && e.tem(t.codigo)) texto = t.texto;
    if (!texto && (e.tem(isc_io_error) || e.tem(isc_io_write_err) || e.tem(isc_io_open_err) ||
                   e.tem(isc_io_create_err)))
        texto = kDisco;
    if (!texto) return motor;
    // The engine's words stay below, for the technician.
    return QString::fromUtf8(texto) + QStringLiteral("\n\nDetalhe técnico: ") + motor;
}

QString TextoFalhaGravacao(const std::exception& e, const QString& aviso) {
    if (const auto* erro = dynamic_cast<const Erro*>(&e)) {
        if (erro->emDuvida()) return MsgGravacaoIncerta;
        return aviso + QStringLiteral("\n\n") + TextoErro(*erro);
    }
    return aviso + QStringLiteral("\n\n") + QString::fromUtf8(e.what());
}

}  // namespace plat::db
