#!/usr/bin/env node
'use strict'
// Plays a scenario against a Bedrock server as one or more players in offline mode.
//   node bot/bot.js --server HOST:PORT --scenario FILE [--console FILE] [--log FILE] [--wait SECONDS] [--name NAME]
// Exit status: 0 the scenario played as written; 1 the server or its plugin did something else (the line, what was
// expected and what was seen are printed); 2 the server could not be had (no answer to the ping, a refused or
// broken connection, a player sent away before spawning), or the command line or the scenario cannot be read.
const fs = require('node:fs')
const { EventEmitter } = require('node:events')
const { parseScenario, ScenarioError } = require('./lib/scenario')
const { readForm, findControl, setValue, answerText, FormError } = require('./lib/form')
const { readTextPacket } = require('./lib/texts')
const { releaseForProtocol, commandRequest, formResponse } = require('./lib/protocol')

class Stop extends Error {
  constructor (status, message) {
    super(message)
    this.status = status
  }
}
const differs = (message) => new Stop(1, message)
const unavailable = (message) => new Stop(2, message)

const usage = 'usage: node bot/bot.js --server HOST:PORT --scenario FILE [--console FILE] [--log FILE] ' +
  '[--wait SECONDS] [--name NAME]'

function parseArguments (argv) {
  const options = { wait: 30, name: 'Steve' }
  const known = { '--server': 'server', '--scenario': 'scenario', '--console': 'console', '--log': 'log', '--wait': 'wait', '--name': 'name' }
  for (let i = 0; i < argv.length; i += 2) {
    const key = known[argv[i]]
    if (!key) throw unavailable(`${argv[i] === '--help' ? '' : `unknown option ${argv[i]}\n`}${usage}`)
    if (argv[i + 1] === undefined) throw unavailable(`${argv[i]} needs a value\n${usage}`)
    options[key] = argv[i + 1]
  }
  if (!options.server || !options.scenario) throw unavailable(usage)
  const address = /^(.+):([0-9]{1,5})$/.exec(options.server)
  if (!address || Number(address[2]) > 65535) throw unavailable(`--server takes HOST:PORT, not ${options.server}`)
  options.host = address[1].replace(/^\[(.*)\]$/, '$1')
  options.port = Number(address[2])
  options.wait = Number(options.wait)
  if (!(options.wait > 0)) throw unavailable('--wait takes a number of seconds above 0')
  return options
}

const say = (line) => console.log(line)
const shown = (text) => JSON.stringify(text)

// Everything the bot waits on tells `changes` when it moves; each wait has the scenario's limit and names its aim.
const changes = new EventEmitter()
changes.setMaxListeners(0)
let waitSeconds = 30

// A wait that runs out stops the run with `status`: 1 when the plugin was to do the thing, 2 when the server was.
function waitFor (what, ready, status = 1) {
  return new Promise((resolve, reject) => {
    const check = () => {
      try {
        const value = ready()
        if (value === undefined || value === false) return
        finish()
        resolve(value)
      } catch (error) {
        finish()
        reject(error)
      }
    }
    const timer = setTimeout(() => {
      finish()
      reject(new Stop(status, `waited ${waitSeconds} s for ${what}`))
    }, waitSeconds * 1000)
    const finish = () => {
      clearTimeout(timer)
      changes.off('change', check)
    }
    changes.on('change', check)
    check()
  })
}

// The server's ping answer, asked again until it comes or the limit runs out.
async function pingServer (host, port) {
  const { ping } = require('bedrock-protocol')
  const deadline = Date.now() + waitSeconds * 1000
  let last = null
  while (Date.now() < deadline) {
    try {
      return await ping({ host, port })
    } catch (error) {
      last = error
    }
  }
  throw unavailable(`waited ${waitSeconds} s for ${host}:${port} to answer a ping (${last ? last.message : 'no answer'})`)
}

class Player {
  constructor (name, server) {
    this.name = name
    this.server = server
    this.texts = [] // every text received, in order: { text, notice }
    this.matched = 0 // the texts before this one are passed by an expectation
    this.forms = [] // forms received and not yet answered, oldest first: { id, form }
    this.commands = null // the names in the latest list of commands the server let the player use
    this.spawned = false
    this.gone = null // why the connection ended
  }

  join () {
    const { createClient } = require('bedrock-protocol')
    const client = createClient({
      host: this.server.host,
      port: this.server.port,
      version: this.server.release,
      username: this.name,
      offline: true,
      skipPing: true,
      raknetBackend: 'raknet-native',
      connectTimeout: waitSeconds * 1000,
      conLog: null
    })
    this.client = client
    const changed = () => changes.emit('change')
    client.on('spawn', () => {
      this.spawned = true
      say(`${this.name}: spawned`)
      changed()
    })
    client.on('text', (packet) => {
      const text = readTextPacket(packet)
      this.texts.push(text)
      say(`${this.name} <- ${text.notice ? 'notice' : 'text'} ${shown(text.text)}`)
      changed()
    })
    client.on('command_output', (packet) => {
      for (const output of packet.output ?? []) {
        const params = output.parameters?.length ? `{${output.parameters.join(', ')}}` : ''
        const text = { text: `%${output.message_id}${params}`, notice: true }
        this.texts.push(text)
        say(`${this.name} <- command output ${shown(text.text)}${output.success ? '' : ' (failed)'}`)
      }
      changed()
    })
    client.on('modal_form_request', (packet) => {
      let form
      try {
        form = readForm(packet.data)
      } catch (error) {
        if (!(error instanceof FormError)) throw error
        this.unreadable = `${this.name} got a form it cannot read: ${error.message}`
        say(this.unreadable)
        changed()
        return
      }
      this.forms.push({ id: packet.form_id, form })
      say(`${this.name} <- form ${packet.form_id} ${shown(form.title)}, ${form.controls.length} controls`)
      changed()
    })
    client.on('available_commands', (packet) => {
      this.commands = packet.command_data.map((command) => command.name)
      changed()
    })
    client.on('clientbound_close_form', () => {
      if (this.forms.length) say(`${this.name}: the server closed ${this.forms.length} form(s)`)
      this.forms = []
      changed()
    })
    client.on('kick', (packet) => {
      this.kickReason = packet.message
    })
    client.on('error', (error) => {
      this.error = error.message
      this.leave(`error: ${error.message}`)
    })
    client.on('close', () => this.leave(this.kickReason ? `sent away: ${this.kickReason}` : 'the connection closed'))
  }

  leave (why) {
    if (this.gone) return
    this.gone = why
    say(`${this.name}: ${this.spawned ? '' : 'before spawning, '}${why}`)
    changes.emit('change')
  }

  // Fails when the player can no longer take part, or the server sent a form that cannot be read.
  checkPresent () {
    if (this.unreadable) throw differs(this.unreadable)
    if (this.gone) throw differs(`${this.name} is gone (${this.gone})`)
  }

  async spawn () {
    await waitFor(`${this.name} to spawn on ${this.server.host}:${this.server.port}`, () => {
      if (this.gone) throw unavailable(`${this.name} could not join: ${this.gone}`)
      return this.spawned
    }, 2)
  }

  // The next text that is the plugin's, not the game's own notice, once it has come.
  async nextText (what) {
    const index = await waitFor(what, () => {
      for (let i = this.matched; i < this.texts.length; ++i) if (!this.texts[i].notice) return i + 1
      this.checkPresent()
      return undefined
    }) - 1
    this.matched = index + 1
    return this.texts[index].text
  }

  async heldForm (what) {
    return waitFor(what, () => {
      this.checkPresent()
      return this.forms[0]
    })
  }

  answer (answer) {
    const held = this.forms.shift()
    this.client.queue('modal_form_response', formResponse(held.id, answer))
    return held
  }

  command (line) {
    this.client.queue('command_request', commandRequest(this.server.release, line))
  }
}

// The --console file: a FIFO the server reads its console from, opened when it has a reader, or a file that is there
// already, appended to.
class ConsoleChannel {
  constructor (path) {
    this.path = path
    this.fd = null
  }

  async open () {
    if (this.fd !== null) return
    if (!this.path) throw unavailable('the scenario writes to the console, and no --console FILE was given')
    const deadline = Date.now() + waitSeconds * 1000
    if (!fs.existsSync(this.path)) throw unavailable(`the console ${this.path} does not exist`)
    const fifo = fs.statSync(this.path).isFIFO()
    while (this.fd === null) {
      try {
        this.fd = fifo
          ? fs.openSync(this.path, fs.constants.O_WRONLY | fs.constants.O_NONBLOCK)
          : fs.openSync(this.path, 'a')
      } catch (error) {
        if (error.code !== 'ENXIO') throw unavailable(`cannot open the console ${this.path}: ${error.message}`)
        if (Date.now() > deadline) throw unavailable(`waited ${waitSeconds} s for the server to read its console ${this.path}`)
        await new Promise((resolve) => setTimeout(resolve, 100))
      }
    }
  }

  async write (line) {
    await this.open()
    const bytes = Buffer.from(line + '\n')
    for (let done = 0; done < bytes.length;) {
      try {
        done += fs.writeSync(this.fd, bytes, done)
      } catch (error) {
        if (error.code !== 'EAGAIN') throw unavailable(`cannot write to the console ${this.path}: ${error.message}`)
        await new Promise((resolve) => setTimeout(resolve, 20))
      }
    }
  }
}

// The --log file, read as it grows; expectations move forward through its lines.
class ServerLog {
  constructor (path) {
    this.path = path
    this.lines = []
    this.partial = ''
    this.offset = 0
    this.matched = 0
  }

  read () {
    let fd
    try {
      fd = fs.openSync(this.path, 'r')
    } catch {
      return
    }
    try {
      const buffer = Buffer.alloc(65536)
      for (let n; (n = fs.readSync(fd, buffer, 0, buffer.length, this.offset)) > 0;) {
        this.offset += n
        const text = this.partial + buffer.subarray(0, n).toString('utf8')
        const lines = text.split('\n')
        this.partial = lines.pop()
        this.lines.push(...lines)
      }
    } finally {
      fs.closeSync(fd)
    }
  }

  async expect (text) {
    if (!this.path) throw unavailable('the scenario reads the server log, and no --log FILE was given')
    const timer = setInterval(() => changes.emit('change'), 100)
    try {
      await waitFor(`a line holding ${shown(text)} in the log ${this.path}`, () => {
        this.read()
        const index = this.lines.findIndex((line, i) => i >= this.matched && line.includes(text))
        if (index < 0) return undefined
        this.matched = index + 1
        say(`log: ${this.lines[index]}`)
        return true
      })
    } finally {
      clearInterval(timer)
    }
  }
}

async function play (steps, server, options) {
  const players = new Map()
  const consoleChannel = new ConsoleChannel(options.console)
  const log = new ServerLog(options.log)
  const player = (name) => {
    const found = players.get(name)
    if (!found) throw differs(`${name} has not joined`)
    return found
  }
  for (const step of steps) {
    say(`line ${step.number}: ${step.source}${step.implied ? ' (implied by the first / line)' : ''}`)
    try {
      await playStep(step, players, player, consoleChannel, log, server)
    } catch (error) {
      if (!(error instanceof Stop) && !(error instanceof FormError)) throw error
      throw new Stop(error instanceof Stop ? error.status : 1, `line ${step.number} (${step.source}): ${error.message}`)
    }
  }
  for (const p of players.values()) if (p.unreadable) throw differs(`after the last line: ${p.unreadable}`)
  for (const p of players.values()) if (!p.gone) p.client.disconnect()
  // The goodbyes go out before the process ends, so that the server lets the players go at once.
  await new Promise((resolve) => setTimeout(resolve, 100))
}

async function playStep (step, players, player, consoleChannel, log, server) {
  switch (step.step) {
    case 'join': {
      if (players.has(step.name)) throw differs(`${step.name} has joined already`)
      const joining = new Player(step.name, server)
      players.set(step.name, joining)
      joining.join()
      await joining.spawn()
      break
    }
    case 'leave':
      player(step.name).client.disconnect()
      break
    case 'as': {
      const p = player(step.name)
      p.checkPresent()
      p.command(step.line.startsWith('/') ? step.line : `/${step.line}`)
      break
    }
    case 'set': {
      const p = player(step.name)
      const { form } = await p.heldForm(`a form for ${step.name} to set a control on`)
      const control = findControl(form, step.control)
      setValue(control, step.value)
      say(`${step.name}: control ${control.index} (${control.kind}) is ${shown(control.value)}`)
      break
    }
    case 'submit': {
      const p = player(step.name)
      await p.heldForm(`a form for ${step.name} to submit`)
      const answer = answerText(p.forms[0].form)
      const held = p.answer(answer)
      say(`${step.name} -> form ${held.id}: ${answer}`)
      break
    }
    case 'close': {
      const p = player(step.name)
      await p.heldForm(`a form for ${step.name} to close`)
      const held = p.answer(null)
      say(`${step.name} -> form ${held.id}: closed`)
      break
    }
    case 'console':
      await consoleChannel.write(step.line)
      break
    case 'expect-message':
    case 'expect-error-message': {
      const error = step.step === 'expect-error-message'
      const wanted = error && step.text !== null ? '§c' + step.text : step.text
      const what = error ? `an error message${step.text === null ? '' : ` ${shown(step.text)}`}` : `the message ${shown(step.text)}`
      const seen = await player(step.name).nextText(`${what} to ${step.name}`)
      if (error && step.text === null ? !seen.startsWith('§c') : seen !== wanted) {
        throw differs(`${step.name} was to get ${what}, and got ${shown(seen)}`)
      }
      break
    }
    case 'expect-command': {
      // The server sends each player the commands they may use as they join, and again when their rights change.
      const p = player(step.name)
      const named = step.command === undefined
      await waitFor(`${step.name}'s list of commands${named ? '' : ` to hold ${step.command}`}`, () => {
        p.checkPresent()
        return p.commands !== null && (named || p.commands.includes(step.command))
      })
      say(named ? `${step.name} has a list of commands` : `${step.name} may use ${step.command}`)
      break
    }
    case 'expect-form': {
      const { form } = await player(step.name).heldForm(`a form for ${step.name}`)
      say(`${step.name} holds the form ${shown(form.title)}`)
      break
    }
    case 'expect-no-form': {
      // A form the server closes goes when its close reaches the player.
      const p = player(step.name)
      await waitFor(`${step.name} to hold no form`, () => {
        p.checkPresent()
        return p.forms.length === 0
      }).catch((error) => {
        throw p.forms.length ? differs(`${step.name} was to hold no form, and holds ${shown(p.forms[0].form.title)}`) : error
      })
      break
    }
    case 'expect-log':
      await log.expect(step.text)
      break
    case 'expect-disconnect':
      await waitFor(`${step.name} to be disconnected`, () => player(step.name).gone !== null)
      break
  }
}

async function main () {
  let options
  let steps
  try {
    options = parseArguments(process.argv.slice(2))
    waitSeconds = options.wait
    steps = parseScenario(fs.readFileSync(options.scenario, 'utf8'), options.name)
  } catch (error) {
    if (error instanceof ScenarioError) throw unavailable(`scenario ${options.scenario}: ${error.message}`)
    if (error.code === 'ENOENT' || error.code === 'EISDIR') throw unavailable(`cannot read the scenario: ${error.message}`)
    throw error
  }
  const ad = await pingServer(options.host, options.port)
  const release = releaseForProtocol(ad.protocol)
  if (!release) {
    throw unavailable(`${options.server} runs game ${ad.version}, protocol ${ad.protocol}, which this bedrock-protocol does not speak`)
  }
  say(`server ${options.server}: game ${ad.version}, protocol ${ad.protocol}; the bot speaks ${release}`)
  await play(steps, { host: options.host, port: options.port, release }, options)
  say(`played ${options.scenario} as written`)
}

main().then(() => process.exit(0), (error) => {
  if (error instanceof Stop) {
    console.error(`bot: ${error.message}`)
    process.exit(error.status)
  }
  console.error(`bot: ${error.stack}`)
  process.exit(2)
})
