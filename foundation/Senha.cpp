/*
 * Keeps passwords as libsodium hash strings and checks typed ones against such a string or an old
 * clear value. ConfereSenhaLinha relies on ConfereSenha and, after a clear match, writes the hash
 * into the row. Hashing and checking share NormalizaCredencial, so a change there would stop
 * stored hashes from matching.
 */
#include "foundation/Senha.h"

#include <sodium.h>

#include <stdexcept>

namespace {

constexpr int LimiteSenhaEmClaro = 10;

void iniciaSodium() {
    static const int estado = sodium_init();
    // Only a negative result is a failure; 1 means the library was already initialised.
    if (estado < 0) throw std::runtime_error("libsodium nao iniciou");
}

}  // namespace

QString NormalizaCredencial(const QString& texto) {
    QString s = texto.trimmed();
    for (QChar& ch : s)
        if (ch >= u'a' && ch <= u'z') ch = QChar(ch.unicode() - (u'a' - u'A'));
    return s;
}

QString HashSenha(const QString& senha) {
    iniciaSodium();
    const QByteArray texto = NormalizaCredencial(senha).toUtf8();
    char saida[crypto_pwhash_STRBYTES];
    // Each call draws a new salt, so two hashes of one password differ and cannot be compared as
    // text.
    if (crypto_pwhash_str(saida, texto.constData(), static_cast<unsigned long long>(texto.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("memoria insuficiente para guardar a senha");
    return QString::fromLatin1(saida);
}

bool SenhaEmClaro(const QString& armazenada) {
    return armazenada.size() <= LimiteSenhaEmClaro;
}

bool ConfereSenha(const QString& digitada, const QString& armazenada) {
    // Tested first because a null string has size 0: it would count as clear and match an empty
    // typed password.
    if (armazenada.isNull()) return false;
    if (SenhaEmClaro(armazenada))
        return NormalizaCredencial(armazenada) == NormalizaCredencial(digitada);
    iniciaSodium();
    const QByteArray texto = NormalizaCredencial(digitada).toUtf8();
    return crypto_pwhash_str_verify(armazenada.toLatin1().constData(), texto.constData(),
                                    static_cast<unsigned long long>(texto.size())) == 0;
}

bool ConfereSenhaLinha(plat::db::Conexao& c, TabelaSenha tabela, const QVariant& id,
                       const QString& armazenada, const QString& digitada) {
    if (!ConfereSenha(digitada, armazenada)) return false;
    if (SenhaEmClaro(armazenada)) {
        // The old value in the condition keeps a password changed in the meantime from being
        // overwritten.
        const QString sql =
            tabela == TabelaSenha::Usuarios
                ? QStringLiteral("update TESSMOR set SENHA = ? where ID = ? and SENHA = ?")
                : QStringLiteral("update VENDEDOR set CEP = ? where ID = ? and CEP = ?");
        try {
            c.executa(sql, {HashSenha(digitada), id, armazenada});
        } catch (const plat::db::Erro&) {
            // Kept in clear until the start-up upgrade has widened the column.
        }
    }
    return true;
}
