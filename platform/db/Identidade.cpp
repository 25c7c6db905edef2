/*
 * Reads an attachment's identity from its row in MON$ATTACHMENTS and supplies the clause that
 * finds that row again. linhaDeInteiros runs a statement with its input and output messages
 * described as BIGINTs, leaving conversions to the engine; identidadeDe calls it in a short read
 * transaction of its own. The moment is computed by the same expression when read and when
 * matched, so the two values compare equal.
 */
#include "platform/db/Identidade.h"

#include <algorithm>
#include <cstring>

namespace plat::db {

using namespace motor;

bool contem(const std::vector<IdentidadeAnexo>& lista, const IdentidadeAnexo& i) {
    return std::find(lista.begin(), lista.end(), i) != lista.end();
}

// `valores` must follow the order of the statement's parameters. Engine failures leave as
// FbException, so callers wrap this in protegido.
std::optional<std::vector<std::int64_t>> linhaDeInteiros(fb::IAttachment* att,
                                                         fb::ITransaction* tra,
                                                         const std::string& sql,
                                                         const std::vector<std::int64_t>& valores) {
    Status st;
    Ref<fb::IStatement> stmt(att->prepare(&st, tra, 0, sql.c_str(), SQL_DIALECT_V6,
                                          fb::IStatement::PREPARE_PREFETCH_METADATA));
    const auto inteiros = [&](unsigned n) {
        Ref<fb::IMetadataBuilder> b(master()->getMetadataBuilder(&st, n));
        for (unsigned k = 0; k < n; ++k) {
            // The odd type code marks the field as nullable, which gives each value a null
            // indicator.
            b->setType(&st, k, SQL_INT64 + 1);
            b->setLength(&st, k, sizeof(ISC_INT64));
            b->setScale(&st, k, 0);
        }
        return b->getMetadata(&st);
    };
    const auto n = static_cast<unsigned>(valores.size());
    Ref<fb::IMessageMetadata> in(inteiros(n));
    // At least one byte, so that data() points at something when there are no parameters.
    std::vector<unsigned char> entrada(std::max(1u, in->getMessageLength(&st)));
    for (unsigned k = 0; k < n; ++k) {
        const ISC_INT64 v = valores[k];
        const short nulo = 0;
        std::memcpy(entrada.data() + in->getOffset(&st, k), &v, sizeof v);
        std::memcpy(entrada.data() + in->getNullOffset(&st, k), &nulo, sizeof nulo);
    }
    Ref<fb::IMessageMetadata> orig(stmt->getOutputMetadata(&st));
    const unsigned colunas = orig->getCount(&st);
    // Without output columns there is no cursor to open: the statement is just executed.
    if (colunas == 0) {
        stmt->execute(&st, tra, in.get(), entrada.data(), nullptr, nullptr);
        return std::nullopt;
    }
    Ref<fb::IMessageMetadata> out(inteiros(colunas));
    std::vector<unsigned char> saida(out->getMessageLength(&st));
    Ref<fb::IResultSet> rs(stmt->openCursor(&st, tra, in.get(), entrada.data(), out.get(), 0));
    std::optional<std::vector<std::int64_t>> r;
    if (rs->fetchNext(&st, saida.data()) == fb::IStatus::RESULT_OK) {
        r.emplace(colunas);
        for (unsigned k = 0; k < colunas; ++k) {
            short nulo = 0;
            ISC_INT64 v = 0;
            std::memcpy(&nulo, saida.data() + out->getNullOffset(&st, k), sizeof nulo);
            std::memcpy(&v, saida.data() + out->getOffset(&st, k), sizeof v);
            (*r)[k] = nulo ? 0 : v;
        }
    }
    rs->close(&st);
    // A close that succeeds has released the cursor, and Ref would release it again; if close
    // throws, p is still set and Ref does it.
    rs.p = nullptr;
    return r;
}

namespace {
// Milliseconds as a whole number, to travel as a BIGINT: one and a half seconds after the start of
// 2000 gives 1500.
const std::string kMomento =
    "cast(datediff(millisecond from timestamp '2000-01-01 00:00:00' to MON$TIMESTAMP) as bigint)";
}  // namespace

// Must stay below kMomento, since a file's constants are initialized in the order they are
// written.
extern const std::string kDaIdentidade =
    " from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ? and "
    "coalesce(MON$REMOTE_PID, 0) = ? and " +
    kMomento + " = ?";

IdentidadeAnexo identidadeDe(fb::IAttachment* att) {
    return protegido([&] {
        fb::ITransaction* t = iniciaTransacao(att, false, 0);
        std::optional<std::vector<std::int64_t>> l;
        try {
            l = linhaDeInteiros(
                att, t,
                "select MON$ATTACHMENT_ID, coalesce(MON$REMOTE_PID, 0), " + kMomento +
                    " from MON$ATTACHMENTS where MON$ATTACHMENT_ID = CURRENT_CONNECTION");
        } catch (...) {
            // The transaction must end before the exception leaves, as nothing else holds it.
            motor::encerra(t, false);
            throw;
        }
        motor::encerra(t, true);
        // With no row found, the identity is all zeros.
        return l ? IdentidadeAnexo{(*l)[0], (*l)[1], (*l)[2]} : IdentidadeAnexo{};
    });
}

}  // namespace plat::db
