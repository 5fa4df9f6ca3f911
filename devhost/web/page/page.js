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

// Follows the state over one WebSocket, which the dev host sends each new version down: the whole state first,
// then only what was added. A WebSocket does not count against the browser's few connections to a host, so
// every tab follows and still acts at once. A socket that closes is opened again after a pause.
function follow() {
    const socket = new WebSocket(`ws://${location.host}/api/updates`);
    socket.addEventListener("message", (message) => {
        show(withHistory(page.state, JSON.parse(message.data)));
        showConnection("live", false);
    });
    socket.addEventListener("close", () => {
        showConnection("not connected: the dev host has stopped or cannot be reached", true);
        setTimeout(follow, 1000);
    });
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
    follow();
});
