#pragma once

#include "platform/db/Banco.h"

// What this attachment has read so far, from the engine's own monitoring tables: pages read
// from the file (past the page cache) and fetched, and rows reached through an index and by a
// scan. Unlike times, these do not move with the machine's load.
struct Leituras {
    double paginasLidas = 0, paginasBuscadas = 0, pelIndice = 0, emSequencia = 0;

    static Leituras de(plat::db::Conexao& c) {
        // A transaction of its own: the monitoring tables are a snapshot per transaction, and
        // the connection's read transaction would keep showing its first one.
        auto tr = c.inicia();
        const auto r = tr->executa(
            "select io.MON$PAGE_READS as LIDAS, io.MON$PAGE_FETCHES as BUSCADAS, "
            "rs.MON$RECORD_IDX_READS as INDICE, rs.MON$RECORD_SEQ_READS as SEQUENCIA "
            "from MON$ATTACHMENTS a join MON$IO_STATS io on io.MON$STAT_ID = a.MON$STAT_ID "
            "join MON$RECORD_STATS rs on rs.MON$STAT_ID = a.MON$STAT_ID "
            "where a.MON$ATTACHMENT_ID = current_connection");
        tr->commit();
        return {r.primeiro("LIDAS").toDouble(), r.primeiro("BUSCADAS").toDouble(),
                r.primeiro("INDICE").toDouble(), r.primeiro("SEQUENCIA").toDouble()};
    }

    // Adds what was read between two readings.
    void soma(const Leituras& antes, const Leituras& depois) {
        paginasLidas += depois.paginasLidas - antes.paginasLidas;
        paginasBuscadas += depois.paginasBuscadas - antes.paginasBuscadas;
        pelIndice += depois.pelIndice - antes.pelIndice;
        emSequencia += depois.emSequencia - antes.emSequencia;
    }
};
