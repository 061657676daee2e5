/*
 * Keeps one prepared, forward-only QSqlQuery for each distinct SQL text, so a repeated statement
 * is only bound and run again, never prepared again.
 */
#include "results/SentenciasPreparadas.h"

SentenciasPreparadas::SentenciasPreparadas(const QSqlDatabase& db) : m_db(db) {}

std::optional<QSqlError> SentenciasPreparadas::ejecutar(const QString& sql, const QVariantList& valores,
                                                        QSqlQuery** consulta)
{
    auto sentencia = m_sentencias.find(sql);
    if (sentencia == m_sentencias.end()) {
        QSqlQuery nueva(m_db);
        nueva.setForwardOnly(true);
        // A statement that fails to prepare is not stored, so the next call with the same sql
        // tries to prepare it again.
        if (!nueva.prepare(sql))
            return nueva.lastError();
        sentencia = m_sentencias.emplace(sql, std::move(nueva)).first;
    }
    QSqlQuery& q = sentencia->second;
    // Values bind by position, in the order given, to the statement's placeholders.
    for (const QVariant& valor : valores)
        q.addBindValue(valor);
    if (!q.exec())
        return q.lastError();
    if (consulta)
        *consulta = &q;
    return std::nullopt;
}
