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

// What the attachment layer throws in the program's own words (a lost or refused attachment):
// told as it is, with nothing under it.
bool DoPrograma(const QString& texto) {
    return texto == MsgConexaoPerdida || texto == MsgAcessoRecusado || texto == MsgBancoAusente ||
           texto == MsgBancoFechado;
}

// The program's sentence for what the engine reported, or null when it has none.
const char* Explicacao(const Erro& e) {
    const std::string_view bruto(e.what());
    if (bruto.find("No space left on device") != std::string_view::npos ||
        bruto.find("Disk full") != std::string_view::npos)
        return kDiscoCheio;
    for (const auto& t : kTextos)
        if (e.tem(t.codigo)) return t.texto;
    if (e.tem(isc_io_error) || e.tem(isc_io_write_err) || e.tem(isc_io_open_err) ||
        e.tem(isc_io_create_err))
        return kDisco;
    return nullptr;
}

// The engine's words for the technician, without the server's paths: they mean nothing at the
// till and are the server's own business. A Unix or Windows path, a share's too, quoted or not,
// with its "host:" when it has one.
QString Detalhe(const Erro& e) {
    static const QRegularExpression entreAspas(
        QStringLiteral(R"("(?:[\w.-]+(?:/\d+)?:)?(?:/|[A-Za-z]:[\\/]|\\\\)[^"]*")"));
    static const QRegularExpression solto(
        QStringLiteral(R"((?<![\w/\\:.-])(?:[\w.-]+(?:/\d+)?:)?(?:/|[A-Za-z]:[\\/]|\\\\)[^\s"]*)"));
    QString motor = QString::fromUtf8(e.what());
    motor.replace(entreAspas, QStringLiteral("\"…\""));
    motor.replace(solto, QStringLiteral("…"));
    return QStringLiteral("Detalhe técnico: ") + motor;
}

}  // namespace

QString TextoErro(const Erro& e) {
    if (e.emDuvida()) return MsgGravacaoIncerta;
    const QString texto = QString::fromUtf8(e.what());
    if (DoPrograma(texto)) return texto;
    const char* explicacao = Explicacao(e);
    return (explicacao ? QString::fromUtf8(explicacao) : MsgFalhaBanco) + QStringLiteral("\n\n") +
           Detalhe(e);
}

QString TextoFalhaGravacao(const std::exception& e, const QString& aviso) {
    const auto* erro = dynamic_cast<const Erro*>(&e);
    if (!erro) return aviso + QStringLiteral("\n\n") + QString::fromUtf8(e.what());
    if (erro->emDuvida()) return MsgGravacaoIncerta;
    const QString texto = QString::fromUtf8(erro->what());
    if (DoPrograma(texto)) return aviso + QStringLiteral("\n\n") + texto;
    // The window's words already lead: the engine's stand under them, explained where the
    // program knows what they mean.
    const char* explicacao = Explicacao(*erro);
    return aviso + QStringLiteral("\n\n") +
           (explicacao ? QString::fromUtf8(explicacao) + QStringLiteral("\n\n") : QString()) +
           Detalhe(*erro);
}

}  // namespace plat::db
