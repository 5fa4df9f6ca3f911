'use strict'
// A modal form of the dev host's state, written as the framework writes a ModalForm for the client: every text as
// {"rawtext":[{"text": ...}]}, choices as plain texts, and each control's starting value as its "default" (the dev
// host's prepared answer before anyone moves it is the form's defaults).

const rawtext = (text) => ({ rawtext: [{ text }] })

const writers = {
  label: (c) => ({ type: 'label', text: rawtext(c.text) }),
  header: (c) => ({ type: 'header', text: rawtext(c.text) }),
  divider: () => ({ type: 'divider', text: '' }),
  dropdown: (c) => ({ type: 'dropdown', text: rawtext(c.label), options: c.options, default: c.value }),
  step_slider: (c) => ({ type: 'step_slider', text: rawtext(c.label), steps: c.steps, default: c.value }),
  slider: (c) => ({ type: 'slider', text: rawtext(c.label), min: c.min, max: c.max, step: c.step, default: c.value }),
  text_input: (c) => ({ type: 'input', text: rawtext(c.label), placeholder: rawtext(c.placeholder), default: c.value }),
  toggle: (c) => ({ type: 'toggle', text: rawtext(c.label), default: c.value })
}

function wireForm (form) {
  if (form.type !== 'modal') throw new Error(`the bridge passes on modal forms only, not ${form.type} forms`)
  const json = {
    type: 'custom_form',
    title: rawtext(form.title),
    content: form.controls.map((control) => {
      const write = writers[control.kind]
      if (!write) throw new Error(`control ${control.index} is of a kind the bridge does not know: ${control.kind}`)
      return write(control)
    })
  }
  if (form.submit !== null && form.submit !== undefined) json.submit = rawtext(form.submit)
  return JSON.stringify(json)
}

module.exports = { wireForm }
