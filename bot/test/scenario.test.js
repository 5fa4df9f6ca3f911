'use strict'
const test = require('node:test')
const assert = require('node:assert')
const { parseScenario } = require('../lib/scenario')
const { readTextPacket } = require('../lib/texts')

test('scenario lines read as the dev host reads its script words', () => {
  const cases = [
    ['set Steve 游戏难度 3', { step: 'set', name: 'Steve', control: '游戏难度', value: '3' }],
    ['set "Two Words" "出生点 范围" " 42"', { step: 'set', name: 'Two Words', control: '出生点 范围', value: ' 42' }],
    ['set Steve 39 ""', { step: 'set', name: 'Steve', control: '39', value: '' }],
    ['set Steve 39 "a \\"b\\" \\\\"', { step: 'set', name: 'Steve', control: '39', value: 'a "b" \\' }],
    ['expect-message Steve §a一\\n二  三 ', { step: 'expect-message', name: 'Steve', text: '§a一\n二  三' }],
    ['expect-error-message Alex', { step: 'expect-error-message', name: 'Alex', text: null }],
    ['console gamerule pvp  false', { step: 'console', line: 'gamerule pvp  false' }],
    ['as Alex /tavrin x', { step: 'as', name: 'Alex', line: '/tavrin x' }],
    ['expect-log Tavrin by Varnok Enabled!', { step: 'expect-log', text: 'Tavrin by Varnok Enabled!' }],
    ['expect-command Steve tavrin', { step: 'expect-command', name: 'Steve', command: 'tavrin' }],
    ['expect-command Steve', { step: 'expect-command', name: 'Steve', command: undefined }]
  ]
  for (const [line, wanted] of cases) {
    const [step] = parseScenario(line, 'Steve')
    for (const [key, value] of Object.entries(wanted)) assert.deepStrictEqual(step[key], value, `${line}: ${key}`)
  }
})

test('a line the bot cannot play is refused by its number, before anything is played', () => {
  const cases = [
    ['join', /line 1: join needs NAME/],
    ['join Bob xyz', /line 1: join takes NAME, and "xyz" is one word too many/],
    ['expect-command Steve tavrin x', /one word too many/],
    ['press Steve 1', /line 1: "press" is no scenario step/],
    ['set Steve 1', /line 1: set needs NAME CONTROL VALUE/],
    ['set Steve "1 2', /line 1: a quoted word is not closed/],
    ['expect-message Steve', /line 1: expect-message needs TEXT/],
    ['# fine\n\nconsole', /line 3: console needs LINE/]
  ]
  for (const [text, error] of cases) assert.throws(() => parseScenario(text, 'Steve'), error, text)
})

test('"/" lines are the first player\'s, or join the default player first', () => {
  assert.deepStrictEqual(parseScenario('# c\n/tavrin\nexpect-form Steve', 'Steve').map((s) => [s.number, s.step, s.name]),
    [[2, 'join', 'Steve'], [2, 'as', 'Steve'], [3, 'expect-form', 'Steve']])
  assert.deepStrictEqual(parseScenario('join Alex\njoin Bob\n/tavrin', 'Steve').map((s) => [s.step, s.name]),
    [['join', 'Alex'], ['join', 'Bob'], ['as', 'Alex']])
})

test('a text packet reads as the player sees it; the game\'s own notices are told apart', () => {
  const object = (parts) => JSON.stringify({ rawtext: parts })
  const cases = [
    [{ type: 'raw', message: '§a正在打开Tavrin' }, '§a正在打开Tavrin', false],
    [{ type: 'json', message: object([{ translate: '§c%commands.generic.error.permissions', with: { rawtext: [{ text: 'tavrin' }] } }]) },
      '§c%commands.generic.error.permissions{tavrin}', false],
    [{ type: 'json', message: object([{ text: 'a' }, { text: 'b' }]) }, 'ab', false],
    [{ type: 'json', message: object([{ translate: '§e%multiplayer.player.joined', with: { rawtext: [{ text: 'Alex' }] } }]) },
      '§e%multiplayer.player.joined{Alex}', true],
    [{ type: 'translation', message: '§e%multiplayer.player.left', parameters: ['Alex'] }, '§e%multiplayer.player.left{Alex}', true],
    [{ type: 'chat', source_name: 'Alex', message: 'hi' }, '<Alex> hi', true],
    [{ type: 'json', message: 'not json' }, 'not json', false]
  ]
  for (const [packet, text, notice] of cases) assert.deepStrictEqual(readTextPacket(packet), { text, notice }, packet.message)
})
