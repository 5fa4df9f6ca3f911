'use strict'
// The dev host's page API: JSON over HTTP on the loopback address it printed.
const http = require('node:http')

class DevhostApi {
  constructor (base) {
    this.url = new URL(base)
  }

  request (method, path, body) {
    const text = body === undefined ? '' : JSON.stringify(body)
    return new Promise((resolve, reject) => {
      const request = http.request({
        host: this.url.hostname,
        port: this.url.port,
        path,
        method,
        headers: method === 'POST' ? { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) } : {}
      }, (response) => {
        const parts = []
        response.on('data', (part) => parts.push(part))
        response.on('end', () => {
          const answer = Buffer.concat(parts).toString('utf8')
          let json
          try {
            json = answer === '' ? {} : JSON.parse(answer)
          } catch {
            json = { error: answer }
          }
          if (response.statusCode >= 300) {
            reject(new Error(`${method} ${path}: ${response.statusCode} ${json.error ?? answer}`))
          } else {
            resolve(json)
          }
        })
      })
      request.on('error', (error) => reject(new Error(`${method} ${path}: ${error.message}`)))
      request.end(text)
    })
  }

  state (since) {
    return this.request('GET', since === undefined ? '/api/state' : `/api/state?since=${since}`)
  }

  player (name, action) {
    return `/api/players/${encodeURIComponent(name)}${action}`
  }

  join (name) {
    return this.request('POST', '/api/players', { name, operator: false })
  }

  run (name, line) {
    return this.request('POST', this.player(name, '/run'), { line })
  }

  setControl (name, index, value) {
    return this.request('POST', this.player(name, `/form/controls/${index}`), { value })
  }

  submit (name) {
    return this.request('POST', this.player(name, '/form/submit'))
  }

  close (name) {
    return this.request('POST', this.player(name, '/form/close'))
  }
}

module.exports = { DevhostApi }
