#include "bench_session.h"

#include <stdexcept>

BenchSession::BenchSession()
{
    openForm();
    if (player.modalForms().size() != 1) {
        throw std::runtime_error("\"/tavrin\" did not send one settings form");
    }
}

void BenchSession::openForm()
{
    enabled_.runTavrin(player);
}

void BenchSession::closeForm()
{
    player.modalForms().back().getOnClose()(&player);
}

void BenchSession::reset()
{
    server.reset();
    player.reset();
}
