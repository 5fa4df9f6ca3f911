// The open form, drawn the way the game lays it out: the title with a close control, then, for a modal form, each
// control in order and the submit button; for an action or message form its text and its buttons, among the texts
// between them. Moving a control asks the dev host to move it in the answer being prepared; what is drawn always
// follows the answer the dev host holds. Pressing a button answers the form, as the client does.
"use strict";

// A new element of the drawn form, with its class and, if given, its plain text.
function part(tag, className, text) {
    const made = document.createElement(tag);
    made.className = className;
    if (text !== undefined) {
        made.textContent = text;
    }
    return made;
}

class FormView {
    // `act` carries out an action: act.set(index, value), act.submit(), act.press(button), act.close().
    constructor(container, act) {
        this.container = container;
        this.act = act;
        this.key = null;
        this.controls = [];
    }

    // Draws the form anew when it is another one, else only moves the controls to their values.
    show(player, form) {
        const key = form && JSON.stringify([player, form.type, form.title, form.submit, form.content, form.elements,
            (form.controls || []).map(({ value, ...drawn }) => drawn)]);
        if (key !== this.key) {
            this.key = key;
            this.draw(form);
        }
        for (const control of this.controls) {
            control.update(form.controls[control.index].value);
        }
    }

    draw(form) {
        this.container.replaceChildren();
        this.controls = [];
        if (!form) {
            return;
        }
        const panel = part("div", "mc-form");
        const title = part("div", "mc-form-title");
        title.append(SectionCodes.element("span", form.title, "mc-form-title-text"));
        const close = part("button", "mc-form-close");
        close.title = "close the form";
        close.setAttribute("aria-label", "close the form");
        close.textContent = "✕";
        close.addEventListener("click", () => this.act.close());
        title.append(close);
        panel.append(title);

        const body = part("div", "mc-form-body");
        if (form.type !== "modal") {
            this.drawButtons(form, body);
            panel.append(body);
            this.container.append(panel);
            return;
        }
        for (const control of form.controls) {
            const drawn = this.drawControl(control);
            drawn.element.dataset.index = control.index;
            drawn.element.dataset.kind = control.kind;
            drawn.element.classList.add("mc-control");
            body.append(drawn.element);
            if (drawn.update) {
                this.controls.push({ index: control.index, update: drawn.update });
            }
        }
        panel.append(body);

        const submit = part("button", "mc-button mc-form-submit");
        SectionCodes.render(form.submit ?? "Submit", submit);
        submit.addEventListener("click", () => this.act.submit());
        panel.append(submit);
        this.container.append(panel);
    }

    // An action or message form: its text, then its elements in order, each button answering the form.
    drawButtons(form, body) {
        if (form.content) {
            body.append(SectionCodes.element("div", form.content, "mc-label mc-form-content"));
        }
        for (const element of form.elements) {
            if (element.kind !== "button") {
                const drawn = this.drawControl(element);
                drawn.element.dataset.kind = element.kind;
                body.append(drawn.element);
                continue;
            }
            const button = part("button", "mc-button mc-form-button");
            button.dataset.button = element.button;
            SectionCodes.render(element.text, button);
            if (element.icon) {
                button.title = element.icon;
            }
            button.addEventListener("click", () => this.act.press(element.button));
            body.append(button);
        }
    }

    drawControl(control) {
        switch (control.kind) {
        case "label":
            return { element: SectionCodes.element("div", control.text, "mc-label") };
        case "header":
            return { element: SectionCodes.element("div", control.text, "mc-header") };
        case "divider":
            return { element: document.createElement("hr") };
        case "dropdown":
            return this.dropdown(control);
        case "step_slider":
            return this.slider(control, control.steps.length - 1, (position) => position,
                (position) => control.steps[position], control.steps);
        case "slider": {
            const step = control.step > 0 ? control.step : 1;
            const positions = Math.round((control.max - control.min) / step);
            const valueAt = (position) => Math.min(control.max, control.min + position * step);
            return this.slider(control, positions, valueAt, (position) => FormView.number(valueAt(position)),
                [FormView.number(control.min), FormView.number(control.max)], (value) =>
                    Math.round((value - control.min) / step));
        }
        case "text_input":
            return this.textInput(control);
        case "toggle":
            return this.toggle(control);
        default:
            return { element: SectionCodes.element("div", `§c(a control of kind ${control.kind})`, "mc-label") };
        }
    }

    // A label, and after it, in the label's last style, ": " and the value, as the game shows sliders.
    static labelWithValue(label) {
        const text = part("div", "mc-label");
        const endStyle = SectionCodes.render(label, text);
        const value = part("span", "mc-value");
        text.append(value);
        return {
            element: text,
            show(shown) {
                value.replaceChildren();
                SectionCodes.render(`: ${shown}`, value, endStyle);
            },
        };
    }

    static number(value) {
        return Number.isInteger(value) ? String(value) : value.toFixed(2).replace(/0+$/, "");
    }

    dropdown(control) {
        const element = document.createElement("div");
        element.append(SectionCodes.element("div", control.label, "mc-label"));
        const button = part("button", "mc-dropdown-button");
        const current = part("span", "mc-dropdown-current");
        const arrow = part("span", "mc-dropdown-arrow", "▼");
        button.append(current, arrow);
        const list = part("div", "mc-dropdown-list");
        list.hidden = true;
        button.addEventListener("click", () => {
            list.hidden = !list.hidden;
        });
        const options = control.options.map((text, index) => {
            const option = part("button", "mc-dropdown-option");
            option.dataset.option = index;
            SectionCodes.render(text, option);
            option.addEventListener("click", () => {
                list.hidden = true;
                this.act.set(control.index, index);
            });
            list.append(option);
            return option;
        });
        element.append(button, list);
        return {
            element,
            update(value) {
                current.replaceChildren();
                SectionCodes.render(control.options[value] ?? "", current);
                options.forEach((option, index) => option.classList.toggle("mc-chosen", index === value));
                element.dataset.value = value;
            },
        };
    }

    // A slider over positions 0 to `last`: a step slider's steps or a slider's values, with the marks below its
    // rail. Dragging or clicking the rail moves the knob; the dev host is told when the knob is let go.
    slider(control, last, valueAt, shownAt, marks, positionOf = (value) => value) {
        const element = document.createElement("div");
        const label = FormView.labelWithValue(control.label);
        const rail = part("div", "mc-slider-rail");
        const fill = part("div", "mc-slider-fill");
        const knob = part("div", "mc-slider-knob");
        knob.tabIndex = 0;
        knob.setAttribute("role", "slider");
        rail.append(fill, knob);
        const track = part("div", "mc-slider-track");
        track.append(rail);
        const markRow = part("div", "mc-slider-marks");
        const markElements = marks.map((text) => SectionCodes.element("span", text, "mc-slider-mark"));
        markRow.append(...markElements);
        element.append(label.element, track, markRow);

        let held = 0;
        let dragging = false;
        const place = (position) => {
            const fraction = last > 0 ? position / last : 0;
            knob.style.left = `${fraction * 100}%`;
            fill.style.width = `${fraction * 100}%`;
            label.show(shownAt(position));
            knob.setAttribute("aria-valuetext", SectionCodes.strip(shownAt(position)));
            if (marks.length === last + 1) {
                markElements.forEach((mark, index) => mark.classList.toggle("mc-chosen", index === position));
            }
            element.dataset.position = position;
        };
        const positionAt = (clientX) => {
            const box = rail.getBoundingClientRect();
            const fraction = Math.min(1, Math.max(0, (clientX - box.left) / box.width));
            return Math.round(fraction * last);
        };
        const choose = (position) => {
            if (position !== held) {
                this.act.set(control.index, valueAt(position));
            }
        };
        track.addEventListener("pointerdown", (event) => {
            dragging = true;
            track.setPointerCapture(event.pointerId);
            place(positionAt(event.clientX));
            event.preventDefault();
        });
        track.addEventListener("pointermove", (event) => {
            if (dragging) {
                place(positionAt(event.clientX));
            }
        });
        const letGo = (event) => {
            if (dragging) {
                dragging = false;
                choose(positionAt(event.clientX));
            }
        };
        track.addEventListener("pointerup", letGo);
        track.addEventListener("pointercancel", () => {
            dragging = false;
            place(held);
        });
        knob.addEventListener("keydown", (event) => {
            const moves = { ArrowLeft: held - 1, ArrowDown: held - 1, ArrowRight: held + 1, ArrowUp: held + 1,
                Home: 0, End: last };
            if (event.key in moves) {
                event.preventDefault();
                const position = Math.min(last, Math.max(0, moves[event.key]));
                place(position);
                choose(position);
            }
        });
        return {
            element,
            update(value) {
                held = positionOf(value);
                element.dataset.value = value;
                if (!dragging) {
                    place(held);
                }
            },
        };
    }

    textInput(control) {
        const element = document.createElement("div");
        element.append(SectionCodes.element("div", control.label, "mc-label"));
        const input = part("input", "mc-text-input");
        input.type = "text";
        input.placeholder = SectionCodes.strip(control.placeholder);
        input.addEventListener("change", () => this.act.set(control.index, input.value));
        element.append(input);
        return {
            element,
            update(value) {
                element.dataset.value = value;
                if (document.activeElement !== input) {
                    input.value = value;
                }
            },
        };
    }

    toggle(control) {
        const element = part("div", "mc-toggle-row");
        const button = part("button", "mc-toggle");
        button.setAttribute("role", "switch");
        let on = false;
        button.addEventListener("click", () => this.act.set(control.index, !on));
        element.append(button, SectionCodes.element("div", control.label, "mc-label"));
        return {
            element,
            update(value) {
                on = value === true;
                button.classList.toggle("mc-on", on);
                button.setAttribute("aria-checked", String(on));
                element.dataset.value = value;
            },
        };
    }
}
