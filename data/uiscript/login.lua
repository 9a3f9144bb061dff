-- The server list's and the login window's handlers.
function LoginClicked()
  Login(UISingleLineEditControl_id, UISingleLineEditControl_pass)
end
