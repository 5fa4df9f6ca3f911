'use strict'
const test = require('node:test')
const assert = require('node:assert')
const { readForm, findControl, setValue, answerText } = require('../lib/form')

const rawtext = (text) => ({ rawtext: [{ text }] })

// A form with one control of each kind, as the framework writes one.
function everyKind () {
  return readForm(JSON.stringify({
    type: 'custom_form',
    title: rawtext('§l§6Tavrin'),
    content: [
      { type: 'label', text: rawtext('§e游戏规则配置') },
      { type: 'dropdown', text: rawtext('§l§a游戏难度§r §3(可选)'), options: ['a', 'b', 'c', 'd', 'e'], default: 0 },
      { type: 'header', text: rawtext('§b规则') },
      { type: 'step_slider', text: rawtext('§e死亡不掉落\n§3死亡后保留物品'), steps: ['§c关', '§7不设置', '§a开'], default: 1 },
      { type: 'divider', text: '' },
      { type: 'slider', text: rawtext('§e出生点范围\n§3出生点附近的范围'), min: 0, max: 128, step: 1, default: 5 },
      { type: 'input', text: rawtext('§e随机刻速度\n§3方块随机更新的范围'), placeholder: rawtext('范围: 0-4096'), default: '1' },
      { type: 'toggle', text: rawtext('§e开关'), default: false },
      { type: 'slider', text: rawtext('§e睡觉比例'), min: 0, max: 100, step: 5, default: 100 }
    ]
  }))
}

test('an untouched form is answered with each control\'s start, null for labels, headers and dividers', () => {
  assert.strictEqual(answerText(everyKind()), '[null,0,null,1,null,5,"1",false,100]')
})

test('each kind of control takes what a player can give it, and sends it as the client does', () => {
  const cases = [
    ['游戏难度', '3', 1, 3],
    ['死亡不掉落', '2', 3, 2],
    ['出生点范围', '10', 5, 10],
    ['随机刻速度', '42abc', 6, '42abc'],
    ['随机刻速度', '', 6, ''],
    ['开关', 'true', 7, true],
    ['睡觉比例', '35', 8, 35],
    ['5', '64', 5, 64]
  ]
  for (const [name, value, index, sent] of cases) {
    const form = everyKind()
    const control = findControl(form, name)
    assert.strictEqual(control.index, index, name)
    setValue(control, value)
    assert.deepStrictEqual(JSON.parse(answerText(form))[index], sent, `${name} ${value}`)
  }
})

test('a value no player could give is refused with the control\'s range', () => {
  const cases = [
    ['游戏难度', '5', /takes a choice 0 to 4, not "5"/],
    ['死亡不掉落', '-1', /takes a choice 0 to 2/],
    ['出生点范围', '129', /takes 0 to 128 in steps of 1, not "129"/],
    ['出生点范围', '2.5', /in steps of 1/],
    ['出生点范围', 'x', /not "x"/],
    ['睡觉比例', '33', /in steps of 5, not "33"/],
    ['开关', 'yes', /true or false, not "yes"/],
    ['0', '1', /takes no value/]
  ]
  for (const [name, value, error] of cases) {
    assert.throws(() => setValue(findControl(everyKind(), name), value), error, `${name} ${value}`)
  }
})

test('a control is named by a part of its label, "§" codes left out, among those that take a value', () => {
  const form = everyKind()
  const cases = [
    ['游戏难度', 1], // the label holds §l§a and §r around it
    ['死亡后保留', 3], // the second line of the label counts too
    ['出生点附近', 5],
    ['0-4096', null], // a placeholder is no label
    ['范围', null], // in two labels
    ['规则', null], // only in labels and a header, which take no value
    ['nothing', null],
    ['8', 8],
    ['9', null]
  ]
  for (const [word, index] of cases) {
    if (index === null) {
      assert.throws(() => findControl(form, word), `${word}`)
    } else {
      assert.strictEqual(findControl(form, word).index, index, word)
    }
  }
  assert.throws(() => findControl(form, '范围'), /"范围" is in the label of 2 controls: 5 "出生点范围", 6 "随机刻速度"/)
  assert.throws(() => findControl(form, '规则'), /no control that takes a value has "规则" in its label; they are 1 /)
  assert.throws(() => findControl(form, '9'), /control 9 does not exist; the form has 0 to 8/)
})

test('a form the bot cannot read says what it could not read', () => {
  const cases = [
    ['{"type":"custom_form",', /the form is not JSON/],
    ['[1,2]', /not a JSON object/],
    ['{"type":"form","title":"t","content":"c","buttons":[]}', /button \(action\) form/],
    ['{"type":"survey","title":"t","content":[]}', /type "survey" is not custom_form/],
    ['{"type":"custom_form","title":"t","content":[{"type":"colour_picker","text":"c"}]}', /control 0 is of a kind this bot does not know/],
    ['{"type":"custom_form","title":"t","content":[{"type":"slider","text":"s","min":"0","max":5}]}', /control 0 min is not a number/],
    ['{"type":"custom_form","title":"t","content":[{"type":"dropdown","text":"d","options":["a"],"default":3}]}', /control 0 default is no index among 1 choices/],
    ['{"type":"custom_form","title":7,"content":[]}', /the title is not a text/]
  ]
  for (const [data, error] of cases) assert.throws(() => readForm(data), error, data)
})
