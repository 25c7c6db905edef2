/*
 * Ends the listed attachments by deleting their rows in the monitoring tables, then polls every 50
 * ms until none of them is counted any more. Each delete and each counting round is a step of its
 * own under the caller's watch, in a transaction of its own.
 */
#include "platform/db/Anteriores.h"

#include <thread>

namespace plat::db {

using namespace motor;

void encerraAnteriores(fb::IAttachment* att, const std::vector<IdentidadeAnexo>& anteriores,
                       std::chrono::steady_clock::time_point ate, const Vigiado& vigiado) {
    if (anteriores.empty()) return;
    for (const IdentidadeAnexo& a : anteriores)
        vigiado([&] {
            protegido([&] {
                fb::ITransaction* t = iniciaTransacao(att, true, 0);
                try {
                    // All three values are matched, so another attachment that merely has the same
                    // id is left alone.
                    linhaDeInteiros(att, t, "delete" + kDaIdentidade, {a.id, a.pid, a.momento});
                    Status st;
                    t->commit(&st);
                    // If the commit throws, t still holds the handle and the handler below ends
                    // it.
                    t = nullptr;
                } catch (...) {
                    motor::encerra(t, false);
                    throw;
                }
            });
        });
    // The server may answer the delete before the attachment is gone; each snapshot of the
    // monitoring tables needs a transaction of its own.
    std::vector<IdentidadeAnexo> restam = anteriores;
    for (;;) {
        vigiado([&] {
            protegido([&] {
                fb::ITransaction* t = iniciaTransacao(att, false, 0);
                std::vector<IdentidadeAnexo> vivos;
                try {
                    for (const IdentidadeAnexo& a : restam)
                        if (linhaDeInteiros(att, t, "select count(*)" + kDaIdentidade,
                                            {a.id, a.pid, a.momento})
                                ->at(0) > 0)
                            vivos.push_back(a);
                } catch (...) {
                    motor::encerra(t, false);
                    throw;
                }
                motor::encerra(t, true);
                // Replaced only after a full round; the next one asks just about those still
                // there.
                restam = std::move(vivos);
            });
        });
        if (restam.empty()) return;
        // Tested after a count, so attachments already gone are a success even past the deadline.
        if (std::chrono::steady_clock::now() >= ate)
            throw Erro(MsgConexaoPerdida.toStdString(), "08006", {isc_network_error});
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace plat::db
