#pragma once

#include <string>
#include <vector>

#include "form_session.h"

/// Every way the session breaks the rules of answer handling for this answer, one sentence each; empty when it
/// keeps them all. The answer is read here on its own, with the JSON library only, so that a fault in the
/// plugin's reading shows up as a difference; the form is taken to have shown the catalogue's defaults, on a
/// server of that release.
std::vector<std::string> findAnswerViolations(const std::string &answer, const FormSession &session,
                                              const ServedRelease &release);
