'use strict'
const test = require('node:test')
const assert = require('node:assert')
const { wireForm } = require('../bridge/wire_form')
const { readForm, answerText } = require('../lib/form')

// A modal form as the dev host's state gives it: each control's kind, texts and the value it shows now.
const stateForm = {
  type: 'modal',
  title: '§l§6Tavrin',
  submit: null,
  controls: [
    { kind: 'label', text: '§e游戏规则配置\n', index: 0 },
    { kind: 'dropdown', label: '§l§a游戏难度', options: ['§3>>> 请选择 <<<', '和平 (Peaceful)'], index: 1, value: 0 },
    { kind: 'step_slider', label: '§e死亡不掉落', steps: ['§c关', '§7不设置', '§a开'], index: 2, value: 1 },
    { kind: 'text_input', label: '§e随机刻速度', placeholder: '范围: 0-4096', index: 3, value: '1' },
    { kind: 'slider', label: '§e出生点范围', min: 0, max: 128, step: 1, index: 4, value: 5 },
    { kind: 'toggle', label: '§e开关', index: 5, value: true },
    { kind: 'header', text: '§b规则', index: 6 },
    { kind: 'divider', index: 7 }
  ],
  answer: '[null,0,1,"1",5,true,null,null]'
}

test('the bridge writes the dev host\'s form as the framework does, and the bot reads it back whole', () => {
  const wire = JSON.parse(wireForm(stateForm))
  assert.deepStrictEqual(wire.title, { rawtext: [{ text: '§l§6Tavrin' }] })
  assert.deepStrictEqual(wire.content.map((c) => c.type), ['label', 'dropdown', 'step_slider', 'input', 'slider', 'toggle', 'header', 'divider'])
  assert.deepStrictEqual(wire.content[3].placeholder, { rawtext: [{ text: '范围: 0-4096' }] })
  assert.strictEqual('submit' in wire, false)
  const form = readForm(wireForm(stateForm))
  assert.deepStrictEqual(form.controls.map((c) => c.text), ['§e游戏规则配置\n', '§l§a游戏难度', '§e死亡不掉落', '§e随机刻速度', '§e出生点范围', '§e开关', '§b规则', ''])
  // Untouched, the client answers with the values the dev host shows.
  assert.strictEqual(answerText(form), stateForm.answer)
})

test('a form the bridge cannot pass on is named', () => {
  assert.throws(() => wireForm({ ...stateForm, type: 'action' }), /modal forms only, not action forms/)
  assert.throws(() => wireForm({ ...stateForm, controls: [{ kind: 'colour', index: 0 }] }), /control 0 is of a kind the bridge does not know: colour/)
  assert.deepStrictEqual(JSON.parse(wireForm({ ...stateForm, submit: '确定' })).submit, { rawtext: [{ text: '确定' }] })
})
