-- The login window's handlers.
function LoginInit()
  LogConsole('login window ready')
end
function LoginClicked()
  LogConsole('login pressed')
end
