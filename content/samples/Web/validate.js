// Returns true when the text looks like an e-mail address.
function looksLikeMail(text) {
    return /^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(text);
}

function checkForm(form) {
    if (!looksLikeMail(form.mail.value)) {
        alert("Please enter your e-mail address.");
        return false;
    }
    return true;
}
