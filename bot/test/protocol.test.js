'use strict'
const test = require('node:test')
const assert = require('node:assert')
const { createSerializer, createDeserializer } = require('bedrock-protocol/src/transforms/serializer')
const { releaseForProtocol, commandRequest, rawText, commandList, formResponse } = require('../lib/protocol')

test('the ping\'s protocol number picks the newest release that speaks it', () => {
  const cases = [['819', '1.21.93'], [898, '1.21.130'], ['1001', '1.26.30'], ['594', '1.20.15'], ['567', '1.19.62'], ['1', null], ['x', null]]
  for (const [protocol, release] of cases) assert.strictEqual(releaseForProtocol(protocol), release, `protocol ${protocol}`)
})

// Each packet as the release's serializer writes it and reads it back.
function roundTrip (release, name, params) {
  const buffer = createSerializer(release).createPacketBuffer({ name, params })
  return createDeserializer(release).parsePacketBuffer(buffer).data.params
}

test('every packet the bot and the bridge write is one each release reads back', () => {
  for (const release of ['1.21.93', '1.21.130', '1.26.0', '1.26.30', '1.26.60']) {
    const command = roundTrip(release, 'command_request', commandRequest(release, '/tavrin'))
    assert.strictEqual(command.command, '/tavrin', release)
    assert.strictEqual(command.origin.type, 'player', release)
    // From 1.21.130 a client names the command's version "latest"; before, by number.
    assert.strictEqual(command.version, release === '1.21.93' ? 52 : 'latest', release)
    const text = roundTrip(release, 'text', rawText(release, '§c表单已取消'))
    assert.deepStrictEqual([text.type, text.message], ['raw', '§c表单已取消'], release)
    assert.deepStrictEqual(roundTrip(release, 'available_commands', commandList(release, ['tavrin'])).command_data.map((c) => c.name),
      ['tavrin'], release)
    const submitted = roundTrip(release, 'modal_form_response', formResponse(7, '[null,3]'))
    assert.deepStrictEqual([submitted.form_id, submitted.has_response_data, submitted.data, submitted.has_cancel_reason],
      [7, true, '[null,3]', false], release)
    const closed = roundTrip(release, 'modal_form_response', formResponse(7, null))
    assert.deepStrictEqual([closed.has_response_data, closed.data, closed.cancel_reason], [false, undefined, 'closed'], release)
  }
})
