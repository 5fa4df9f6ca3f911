'use strict'
// Reads a scenario: the dev host's script words where they fit, one step a line. Words are separated by blanks;
// a word in double quotes may hold blanks or be empty (\" and \\ inside it stand for " and \). LINE and TEXT are
// the rest of the line as it stands, and in TEXT the two characters \n stand for a line break.

class ScenarioError extends Error {}

// Each step: its word, what follows it, and whether its last part is the rest of the line.
const grammar = {
  join: ['NAME'],
  leave: ['NAME'],
  as: ['NAME', 'LINE'],
  set: ['NAME', 'CONTROL', 'VALUE'],
  submit: ['NAME'],
  close: ['NAME'],
  console: ['LINE'],
  'expect-message': ['NAME', 'TEXT'],
  'expect-error-message': ['NAME', 'TEXT?'],
  'expect-command': ['NAME', 'COMMAND?'],
  'expect-form': ['NAME'],
  'expect-no-form': ['NAME'],
  'expect-log': ['TEXT'],
  'expect-disconnect': ['NAME']
}
const restOfLine = new Set(['LINE', 'TEXT', 'TEXT?'])

// Takes one word off the front of `rest`: { word, rest } or null when only blanks are left.
function takeWord (rest, where) {
  const text = rest.replace(/^[ \t]+/, '')
  if (text === '') return null
  if (text[0] !== '"') {
    const end = text.search(/[ \t]/)
    return end < 0 ? { word: text, rest: '' } : { word: text.slice(0, end), rest: text.slice(end) }
  }
  let word = ''
  for (let i = 1; i < text.length; ++i) {
    const c = text[i]
    if (c === '\\' && (text[i + 1] === '"' || text[i + 1] === '\\')) {
      word += text[++i]
    } else if (c === '"') {
      const after = text.slice(i + 1)
      if (after !== '' && !/^[ \t]/.test(after)) throw new ScenarioError(`${where}: a blank must follow the closing quote`)
      return { word, rest: after }
    } else {
      word += c
    }
  }
  throw new ScenarioError(`${where}: a quoted word is not closed`)
}

function unescapeText (text) {
  return text.replace(/\\n/g, '\n')
}

// One line as a step, or null for a comment or a blank line. `current` is the player "/" lines run as.
function parseLine (line, number) {
  const where = `line ${number}`
  const trimmed = line.replace(/\r$/, '').trim()
  if (trimmed === '' || trimmed.startsWith('#')) return null
  if (trimmed.startsWith('/')) return { number, source: trimmed, step: 'as', name: null, line: trimmed }
  const first = takeWord(trimmed, where)
  const parts = grammar[first.word]
  if (!parts) throw new ScenarioError(`${where}: "${first.word}" is no scenario step (${Object.keys(grammar).join(', ')}, /LINE)`)
  const step = { number, source: trimmed, step: first.word }
  let rest = first.rest
  for (const part of parts) {
    if (restOfLine.has(part)) {
      const text = rest.replace(/^[ \t]+/, '')
      if (text === '' && part !== 'TEXT?') throw new ScenarioError(`${where}: ${first.word} needs ${part} after it`)
      const key = part === 'LINE' ? 'line' : 'text'
      step[key] = part === 'LINE' ? text : (text === '' ? null : unescapeText(text))
      rest = ''
      continue
    }
    const taken = takeWord(rest, where)
    const optional = part.endsWith('?')
    if (!taken && !optional) throw new ScenarioError(`${where}: ${first.word} needs ${parts.join(' ')}`)
    if (!taken) break
    step[part.replace('?', '').toLowerCase()] = taken.word
    rest = taken.rest
  }
  if (rest.trim() !== '') throw new ScenarioError(`${where}: ${first.word} takes ${parts.join(' ')}, and "${rest.trim()}" is one word too many`)
  return step
}

// The steps of a scenario's text; "/" lines are given to the first player joined, or `defaultName`.
function parseScenario (text, defaultName) {
  const steps = []
  let current = null
  text.replace(/^\ufeff/, '').split('\n').forEach((line, index) => {
    const step = parseLine(line, index + 1)
    if (!step) return
    if (step.step === 'join' && current === null) current = step.name
    if (step.step === 'as' && step.name === null) {
      if (current === null) {
        current = defaultName
        steps.push({ number: step.number, source: `join ${defaultName}`, step: 'join', name: defaultName, implied: true })
      }
      step.name = current
    }
    steps.push(step)
  })
  return steps
}

module.exports = { parseScenario, parseLine, ScenarioError }
