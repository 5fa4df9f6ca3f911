'use strict'
// A form as the game client reads it from a modal_form_request, the values a player moves on it, and the answer the
// client sends back: one element per control, in order, null for a label, a header or a divider; a drop-down's and
// a step slider's chosen index, a slider's number, a text box's text, a toggle's true or false.

class FormError extends Error {}

// A text of the form: plain, or the framework's {"rawtext":[{"text": ...}]}.
function readText (value, what) {
  if (typeof value === 'string') return value
  if (value && Array.isArray(value.rawtext)) {
    return value.rawtext.map((part) => {
      if (typeof part.text === 'string') return part.text
      if (typeof part.translate === 'string') return `%${part.translate}`
      throw new FormError(`${what}: a rawtext part without text or translate: ${JSON.stringify(part)}`)
    }).join('')
  }
  throw new FormError(`${what} is not a text: ${JSON.stringify(value)}`)
}

function readNumber (value, what) {
  if (typeof value !== 'number' || !Number.isFinite(value)) throw new FormError(`${what} is not a number: ${JSON.stringify(value)}`)
  return value
}

function readChoices (value, what) {
  if (!Array.isArray(value) || value.length === 0) throw new FormError(`${what} is not a list of choices: ${JSON.stringify(value)}`)
  return value.map((choice, i) => readText(choice, `${what}[${i}]`))
}

function readIndex (value, count, what) {
  if (value === undefined) return 0
  if (!Number.isInteger(value) || value < 0 || value >= count) throw new FormError(`${what} is no index among ${count} choices: ${JSON.stringify(value)}`)
  return value
}

// Each kind of control: what it holds, and the value the client starts it on.
const readers = {
  label: (c, what) => ({ kind: 'label', text: readText(c.text, `${what} text`), value: null }),
  header: (c, what) => ({ kind: 'header', text: readText(c.text, `${what} text`), value: null }),
  divider: () => ({ kind: 'divider', text: '', value: null }),
  dropdown: (c, what) => {
    const options = readChoices(c.options, `${what} options`)
    return { kind: 'dropdown', text: readText(c.text, `${what} text`), options, value: readIndex(c.default, options.length, `${what} default`) }
  },
  step_slider: (c, what) => {
    const options = readChoices(c.steps, `${what} steps`)
    return { kind: 'step_slider', text: readText(c.text, `${what} text`), options, value: readIndex(c.default, options.length, `${what} default`) }
  },
  slider: (c, what) => {
    const min = readNumber(c.min, `${what} min`)
    const max = readNumber(c.max, `${what} max`)
    const step = c.step === undefined ? 1 : readNumber(c.step, `${what} step`)
    const value = c.default === undefined ? min : readNumber(c.default, `${what} default`)
    return { kind: 'slider', text: readText(c.text, `${what} text`), min, max, step, value }
  },
  input: (c, what) => ({
    kind: 'input',
    text: readText(c.text, `${what} text`),
    placeholder: c.placeholder === undefined ? '' : readText(c.placeholder, `${what} placeholder`),
    value: c.default === undefined ? '' : readText(c.default, `${what} default`)
  }),
  toggle: (c, what) => {
    if (c.default !== undefined && typeof c.default !== 'boolean') throw new FormError(`${what} default is not true or false: ${JSON.stringify(c.default)}`)
    return { kind: 'toggle', text: readText(c.text, `${what} text`), value: c.default === true }
  }
}

// The form of a modal_form_request's text; an unreadable one is a FormError that says what could not be read.
function readForm (data) {
  let json
  try {
    json = JSON.parse(data)
  } catch (error) {
    throw new FormError(`the form is not JSON (${error.message}): ${String(data).slice(0, 200)}`)
  }
  if (!json || typeof json !== 'object' || Array.isArray(json)) throw new FormError(`the form is not a JSON object: ${String(data).slice(0, 200)}`)
  if (json.type === 'form' || json.type === 'modal') {
    throw new FormError(`the form is a ${json.type === 'form' ? 'button (action)' : 'message'} form, which this bot does not answer`)
  }
  if (json.type !== 'custom_form') throw new FormError(`the form's type ${JSON.stringify(json.type)} is not custom_form`)
  const title = readText(json.title, 'the title')
  if (!Array.isArray(json.content)) throw new FormError(`the form's content is not a list of controls: ${JSON.stringify(json.content)}`)
  const controls = json.content.map((control, index) => {
    const what = `control ${index}`
    const reader = control && readers[control.type]
    if (!reader) throw new FormError(`${what} is of a kind this bot does not know: ${JSON.stringify(control).slice(0, 200)}`)
    return { index, ...reader(control, what) }
  })
  return { title, controls }
}

function withoutCodes (text) {
  return text.replace(/§[\s\S]?/gu, '')
}

function takesValue (control) {
  return !['label', 'header', 'divider'].includes(control.kind)
}

// The control a scenario names: digits are its 0-based index; any other word is found in the labels of the controls
// that take a value, "§" codes left out, and must be in exactly one of them.
function findControl (form, word) {
  if (/^[0-9]+$/.test(word)) {
    const index = Number(word)
    if (index >= form.controls.length) throw new FormError(`control ${word} does not exist; the form has 0 to ${form.controls.length - 1}`)
    return form.controls[index]
  }
  const matches = form.controls.filter((c) => takesValue(c) && withoutCodes(c.text).includes(word))
  const named = (list) => list.slice(0, 4).map((c) => `${c.index} "${withoutCodes(c.text).split('\n')[0]}"`).join(', ') +
    (list.length > 4 ? `, and ${list.length - 4} more` : '')
  if (matches.length === 0) {
    throw new FormError(`no control that takes a value has "${word}" in its label; they are ${named(form.controls.filter(takesValue))}`)
  }
  if (matches.length > 1) throw new FormError(`"${word}" is in the label of ${matches.length} controls: ${named(matches)}`)
  return matches[0]
}

// Moves a control as a player can: a choice by its index, a slider onto one of its steps, any text, true or false.
function setValue (control, word) {
  const where = `control ${control.index} (${control.kind})`
  switch (control.kind) {
    case 'dropdown':
    case 'step_slider': {
      if (!/^[0-9]+$/.test(word) || Number(word) >= control.options.length) {
        throw new FormError(`${where} takes a choice 0 to ${control.options.length - 1}, not "${word}"`)
      }
      control.value = Number(word)
      return
    }
    case 'slider': {
      const value = Number(word)
      const steps = (value - control.min) / control.step
      if (word.trim() === '' || !Number.isFinite(value) || value < control.min || value > control.max ||
          Math.abs(steps - Math.round(steps)) > 1e-9) {
        throw new FormError(`${where} takes ${control.min} to ${control.max} in steps of ${control.step}, not "${word}"`)
      }
      control.value = value
      return
    }
    case 'input':
      control.value = word
      return
    case 'toggle':
      if (word !== 'true' && word !== 'false') throw new FormError(`${where} takes true or false, not "${word}"`)
      control.value = word === 'true'
      return
    default:
      throw new FormError(`${where} takes no value`)
  }
}

// The answer's text, as the client sends it on submit.
function answerText (form) {
  return JSON.stringify(form.controls.map((c) => c.value))
}

module.exports = { readForm, findControl, setValue, answerText, withoutCodes, FormError }
