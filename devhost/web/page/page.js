// The live page of the simulated server: it waits for each new version of the dev host's state and shows it, and
// sends what is done here to the dev host, which carries it out as the matching console line would.
"use strict";

const page = {
    state: null,
    selected: null,
    form: null,
};

function byId(id) {
    return document.getElementById(id);
}

function showStatus(text, error) {
    const status = byId("status");
    status.textContent = text;
    status.classList.toggle("error", Boolean(error));
}

async function post(path, body = {}) {
    try {
        const response = await fetch(path, {
            method: "POST",
            headers: { "Content-Type": "application/json" },
            body: JSON.stringify(body),
        });
        const answer = await response.json();
        if (!response.ok) {
            showStatus(answer.error, true);
            return null;
        }
        showStatus("", false);
        return answer;
    } catch (error) {
        showStatus(`the dev host did not answer: ${error.message}`, true);
        return null;
    }
}

function playerPath(suffix) {
    return `/api/players/${encodeURIComponent(page.selected)}${suffix}`;
}

const act = {
    set: (index, value) => post(playerPath(`/form/controls/${index}`), { value }),
    submit: () => post(playerPath("/form/submit")),
    press: (button) => post(playerPath(`/form/buttons/${button}`)),
    close: () => post(playerPath("/form/close")),
    run: (line) => post(playerPath("/run"), { line }),
    setOperator: (operator) => post(playerPath("/operator"), { operator }),
    join: (name, operator) => post("/api/players", { name, operator }),
    reload: () => post("/api/reload"),
};

function selectedPlayer() {
    return page.state?.players.find((player) => player.name === page.selected);
}

function showPlayers(players) {
    if (!players.some((player) => player.name === page.selected)) {
        page.selected = players.length > 0 ? players[0].name : null;
    }
    const shown = [page.selected, players.map((p) => [p.name, p.operator, Boolean(p.form)])];
    redraw(byId("players"), shown, () => drawPlayers(players));
    const player = selectedPlayer();
    byId("selected-name").textContent = page.selected ?? "nobody";
    byId("operator-toggle").textContent = player?.operator ? "deop" : "op";
    byId("operator-toggle").disabled = !player;
}

function drawPlayers(players) {
    byId("players").replaceChildren(...players.map((player) => {
        const item = document.createElement("button");
        item.className = "player";
        item.dataset.name = player.name;
        item.classList.toggle("selected", player.name === page.selected);
        const name = document.createElement("span");
        name.className = "player-name";
        name.textContent = player.name;
        item.append(name);
        const badge = (text, className) => {
            const made = document.createElement("span");
            made.className = `badge ${className}`;
            made.textContent = text;
            item.append(made);
        };
        if (player.operator) {
            badge("operator", "badge-operator");
        }
        if (player.form) {
            badge("form open", "badge-form");
        }
        item.addEventListener("click", () => {
            page.selected = player.name;
            show(page.state);
        });
        return item;
    }));
}

// Redraws a part of the page only when what it shows has changed, so that a click or a selection in it survives
// the updates of the other parts.
function redraw(element, shown, draw) {
    const key = JSON.stringify(shown);
    if (element.drawnKey !== key) {
        element.drawnKey = key;
        draw();
    }
}

function showLines(container, lines, view) {
    redraw(container, lines, () => {
        const follow = container.scrollTop + container.clientHeight >= container.scrollHeight - 4;
        container.replaceChildren(...lines.map(view));
        if (follow) {
            container.scrollTop = container.scrollHeight;
        }
    });
}

function chatLine(line) {
    const element = SectionCodes.element("div", line.text, "chat-line");
    element.classList.toggle("error", line.error);
    return element;
}

// The lead (who or what the line concerns) beside the text, whose later lines stay under its first.
function logLine(line) {
    const element = document.createElement("div");
    element.className = "log-line";
    element.classList.toggle("error", line.error);
    if (line.lead) {
        element.append(SectionCodes.element("span", line.lead, "log-lead"));
    }
    element.append(SectionCodes.element("span", line.text, "log-text"));
    return element;
}

function showWorld(world, lastAnswer) {
    byId("release").textContent = world.release.name;
    byId("release").title = `Server::getMinecraftVersion() gives "${world.release.minecraftVersion}"`;
    byId("framework").textContent = world.release.framework;
    const difficulty = byId("difficulty");
    difficulty.textContent = `${world.difficulty.name} (${world.difficulty.value})`;
    difficulty.classList.toggle("changed", world.difficulty.changed);
    redraw(byId("rules"), world.rules, () => byId("rules").replaceChildren(...world.rules.map((rule) => {
        const row = document.createElement("tr");
        row.dataset.rule = rule.name;
        row.classList.toggle("changed", rule.changed);
        const name = document.createElement("td");
        name.textContent = rule.name;
        const value = document.createElement("td");
        value.className = "rule-value";
        value.textContent = String(rule.value);
        row.append(name, value);
        return row;
    })));
    byId("last-answer").textContent = lastAnswer
        ? `★ marks what ${lastAnswer.player}'s last answer changed`
        : "no answer sent yet";
    byId("last-answer-text").textContent = lastAnswer?.text ?? "";
}

function show(state) {
    page.state = state;
    showPlayers(state.players);
    const player = selectedPlayer();
    byId("no-form").hidden = Boolean(player?.form);
    page.form.show(page.selected, player?.form ?? null);
    byId("answer-text").textContent = player?.form?.answer ?? "";
    // A form of buttons is answered by a click, not submitted.
    byId("answer-note").hidden = Boolean(player?.form) && player.form.type !== "modal";
    showLines(byId("chat"), player?.chat ?? [], chatLine);
    showLines(byId("log"), state.log, logLine);
    showWorld(state.world, state.lastAnswer);
    document.body.dataset.version = state.version;
}

const utf8 = new TextEncoder();

// The latest of the lines, as many as the dev host keeps: at most `count`, and, beside the newest, which is always
// kept, at most `bytes` of UTF-8 text.
function latest(lines, count, bytes) {
    const kept = lines.slice(-count);
    let first = kept.length;
    let total = 0;
    while (first > 0) {
        const size = utf8.encode(kept[first - 1].text).length;
        if (first < kept.length && total + size > bytes) {
            break;
        }
        total += size;
        first -= 1;
    }
    return kept.slice(first);
}

// A state that only appends (it answers a poll that said how many events the page has seen) gets the chat and
// console lines the page already shows in front of its own, as many as the dev host keeps.
function withHistory(previous, state) {
    if (!state.append || previous === null) {
        return state;
    }
    const chats = new Map(previous.players.map((player) => [player.name, player.chat]));
    for (const player of state.players) {
        player.chat = latest((chats.get(player.name) ?? []).concat(player.chat), state.kept.chat, state.kept.bytes);
    }
    state.log = latest(previous.log.concat(state.log), state.kept.log, state.kept.bytes);
    return state;
}

function showConnection(text, error) {
    byId("connection").textContent = text;
    byId("connection").classList.toggle("error", error);
}

const RETRY_FIRST_MS = 1000;
const RETRY_MOST_MS = 30000;
// The close code the dev host gives a page out of view whose place another one took.
const CLOSED_FOR_NEW_PAGE = 4000;
// How the page follows the dev host: the socket while it is open, and the next try and its pause while it is not;
// and how often it says it is in view, as the dev host's state asks, with the timer that does.
const following = {socket: null, retry: null, retryAfter: RETRY_FIRST_MS, shownEveryMs: null, shownTimer: null};

function sayInView() {
    if (following.socket?.readyState === WebSocket.OPEN) {
        following.socket.send(document.hidden ? "hidden" : "shown");
    }
}

// A page that has not said it is in view for a while is taken for one out of view; the dev host says how often.
function sayInViewEvery(milliseconds) {
    if (milliseconds !== following.shownEveryMs) {
        clearInterval(following.shownTimer);
        following.shownEveryMs = milliseconds;
        following.shownTimer = setInterval(() => document.hidden || sayInView(), milliseconds);
    }
}

// A refused handshake tells a script nothing; a plain request to the same path says why, when the dev host
// answers at all.
async function whyRefused() {
    try {
        const answer = await fetch("/api/updates");
        return answer.status === 503 ? (await answer.json()).error : null;
    } catch {
        return null;
    }
}

// Waits longer at each try, up to half a minute; a click on the connection's line, or the page coming into view,
// tries at once.
async function notFollowing(event, opened) {
    following.socket = null;
    if (event.code === CLOSED_FOR_NEW_PAGE) {
        showConnection("paused: another tab took this one's place while it was out of view; it follows again when " +
                       "shown, or click here", true);
        return;
    }
    const why = opened ? null : await whyRefused();
    showConnection(why === null ? "not connected: the dev host has stopped or cannot be reached; click to try again"
                                : `not following: ${why}; click to try again`, true);
    following.retry = setTimeout(follow, following.retryAfter);
    following.retryAfter = Math.min(2 * following.retryAfter, RETRY_MOST_MS);
}

// Follows the state over one WebSocket, which the dev host sends each new version down: the whole state first,
// then only what was added. A WebSocket does not count against the browser's few connections to a host, so
// every tab follows and still acts at once.
function follow() {
    clearTimeout(following.retry);
    const socket = new WebSocket(`ws://${location.host}/api/updates`);
    let opened = false;
    following.socket = socket;
    socket.addEventListener("open", () => {
        opened = true;
        following.retryAfter = RETRY_FIRST_MS;
        sayInView();
    });
    socket.addEventListener("message", (message) => {
        const state = JSON.parse(message.data);
        if (state.limits) {
            sayInViewEvery(state.limits.shownEveryMs);
        }
        show(withHistory(page.state, state));
        showConnection("live", false);
    });
    socket.addEventListener("close", (event) => notFollowing(event, opened));
}

function onSubmit(formId, carryOut) {
    byId(formId).addEventListener("submit", (event) => {
        event.preventDefault();
        carryOut();
    });
}

window.addEventListener("DOMContentLoaded", () => {
    page.form = new FormView(byId("form"), act);
    onSubmit("command-form", async () => {
        const line = byId("command-line");
        if (line.value.trim() && await act.run(line.value)) {
            line.value = "";
        }
    });
    onSubmit("join-form", async () => {
        const name = byId("join-name");
        if (await act.join(name.value, byId("join-operator").checked)) {
            page.selected = name.value;
            name.value = "";
        }
    });
    byId("operator-toggle").addEventListener("click", () => act.setOperator(!selectedPlayer()?.operator));
    byId("reload").addEventListener("click", () => act.reload());
    byId("connection").addEventListener("click", () => following.socket ?? follow());
    document.addEventListener("visibilitychange", () =>
        (following.socket === null && !document.hidden ? follow() : sayInView()));
    follow();
});
