/*
 * Runs a control string through a small stack machine in one pass: ordinary characters go straight
 * to the output, while % operations push, combine and pop numbers or write the top one out.
 * Conditionals are never parsed as a whole: when %t pops a 0, or a %e is met at the end of a part
 * that ran, skipPart() finds where to go on. Malformed strings are not reported; an empty stack
 * simply gives 0.
 */
#include "platform/terminal/parameters.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>

namespace terminal::terminfo {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Past the %e (when `orElse`) or the %; that ends the part of a
// conditional that begins at `at`, over the conditionals nested in it.
size_t skipPart(std::string_view format, size_t at, bool orElse) {
    int depth = 0;
    while (at + 1 < format.size()) {
        if (format[at] != '%') {
            ++at;
            continue;
        }
        const char op = format[at + 1];
        // Both characters are passed together, so the e in %%e is not taken for an else.
        at += 2;
        if (op == '?')
            ++depth;
        else if (op == ';' && depth > 0)
            --depth;
        else if (op == ';' || (op == 'e' && orElse && depth == 0))
            return at;
    }
    // No end was found: the caller's loop stops here and the rest of the string writes nothing.
    return format.size();
}

// %[[:]flags][width[.precision]]conversion, as printf takes it, from just
// after the %; false (and nothing written) when it is not one.
bool printNumber(std::string_view format, size_t& at, int value, std::string& out) {
    std::string printfFormat = "%";
    size_t p = at;
    const bool colon = p < format.size() && format[p] == ':';
    p += colon ? 1 : 0;
    // Without the colon, - and + are subtraction and addition.
    while (p < format.size() && (format[p] == '#' || format[p] == ' ' ||
                                 (colon && (format[p] == '-' || format[p] == '+'))))
        printfFormat += format[p++];
    // A leading 0 is taken here along with the width: %03d of 7 gives 007.
    while (p < format.size() && (isDigit(format[p]) || format[p] == '.'))
        printfFormat += format[p++];
    if (p >= format.size() || std::string_view("doxX").find(format[p]) == std::string_view::npos)
        return false;
    printfFormat += format[p++];
    char text[64];
    if (printfFormat == "%d") { // nearly every conversion: no need of printf's code
        const std::to_chars_result digits = std::to_chars(text, text + sizeof text, value);
        out.append(text, digits.ptr);
    } else if (const int length = std::snprintf(text, sizeof text, printfFormat.c_str(), value);
               length > 0) {
        // snprintf returns the full length even when it had to cut the text, so a very wide field
        // ends at 63 characters.
        out.append(text, std::min(static_cast<size_t>(length), sizeof text - 1));
    }
    at = p;
    return true;
}

// Sums and products wrap around as in the machine's own arithmetic, and
// dividing by 0 gives 0: a description is data from outside.
int operate(char op, int a, int b) {
    // Signed overflow is undefined in C++, so sums, differences and products are done unsigned:
    // INT_MAX + 1 comes out as INT_MIN.
    const auto ua = static_cast<unsigned>(a), ub = static_cast<unsigned>(b);
    // INT_MIN / -1 does not fit an int and can trap like a division by 0, so it gives 0 too.
    const bool divisible = b != 0 && !(a == INT_MIN && b == -1);
    switch (op) {
    case '+':
        return static_cast<int>(ua + ub);
    case '-':
        return static_cast<int>(ua - ub);
    case '*':
        return static_cast<int>(ua * ub);
    case '/':
        return divisible ? a / b : 0;
    case 'm':
        return divisible ? a % b : 0;
    case '&':
        return a & b;
    case '|':
        return a | b;
    case '^':
        return a ^ b;
    case '=':
        return a == b ? 1 : 0;
    case '>':
        return a > b ? 1 : 0;
    case '<':
        return a < b ? 1 : 0;
    case 'A':
        return a != 0 && b != 0 ? 1 : 0;
    case 'O':
        return a != 0 || b != 0 ? 1 : 0;
    default:
        return 0;
    }
}

// Slots 0 to 25 are a to z and 26 to 51 are A to Z, so B is 27; -1 for any other character.
int variableIndex(char name) {
    if (name >= 'a' && name <= 'z')
        return name - 'a';
    if (name >= 'A' && name <= 'Z')
        return 26 + name - 'A';
    return -1;
}

} // namespace

std::string withParameters(std::string_view format, int first, int second) {
    // %p3 to %p9 are accepted and read 0.
    int parameters[9] = {first, second};
    // Cleared on each call: a variable set by one control is not seen by the next.
    int variables[52] = {};
    // Descriptions push two or three numbers; past this depth a push is lost.
    constexpr int deepest = 32;
    int stack[deepest];
    int depth = 0;
    const auto push = [&stack, &depth](int value) {
        if (depth < deepest)
            stack[depth++] = value;
    };
    const auto pop = [&stack, &depth] { return depth > 0 ? stack[--depth] : 0; };
    std::string out;
    for (size_t at = 0; at < format.size();) {
        const char c = format[at++];
        // A lone % at the very end is copied as it is.
        if (c != '%' || at == format.size()) {
            out += c;
            continue;
        }
        const char op = format[at++];
        switch (op) {
        case '%':
            out += '%';
            break;
        case 'c': { // a NUL would end the control: 0200 goes in its place
            const int character = pop();
            out += static_cast<char>(character == 0 ? 0200 : character);
            break;
        }
        case 'p':
            if (at < format.size() && format[at] >= '1' && format[at] <= '9')
                push(parameters[format[at++] - '1']);
            break;
        case 'P':
        case 'g':
            if (at < format.size()) {
                // The name is consumed even when it is no letter; the stack is then left alone.
                if (const int v = variableIndex(format[at++]); v >= 0) {
                    if (op == 'P')
                        variables[v] = pop();
                    else
                        push(variables[v]);
                }
            }
            break;
        case '\'': // %'c'
            if (at + 1 < format.size()) {
                // Unsigned, so that a character above 127 does not become a negative number.
                push(static_cast<unsigned char>(format[at]));
                at += 2;
            }
            break;
        case '{': { // %{n}
            unsigned value = 0;
            while (at < format.size() && isDigit(format[at]))
                value = value * 10 + static_cast<unsigned>(format[at++] - '0');
            at += at < format.size() && format[at] == '}' ? 1 : 0;
            push(static_cast<int>(value));
            break;
        }
        case '!':
            push(pop() == 0 ? 1 : 0);
            break;
        case '~':
            push(~pop());
            break;
        case 'i':
            // Turns places counted from 0 into places counted from 1: with 4 and 9, %i%p1%d;%p2%dH
            // gives 5;10H.
            ++parameters[0];
            ++parameters[1];
            break;
        // These only mark where a conditional begins and ends, which matters to skipPart() alone.
        case '?':
        case ';':
            break;
        case 't':
            // A false condition goes on just past the matching %e, where an else-if puts its own
            // test, or past the %; when there is no else.
            if (pop() == 0)
                at = skipPart(format, at, true);
            break;
        case 'e':
            // Reached by running off the end of a part that was taken: all further else parts are
            // passed over, up to the matching %;.
            at = skipPart(format, at, false);
            break;
        case '+':
        case '-':
        case '*':
        case '/':
        case 'm':
        case '&':
        case '|':
        case '^':
        case '=':
        case '>':
        case '<':
        case 'A':
        case 'O': {
            // The right operand was pushed last and comes off first: %p1%{8}%- with 10 gives a =
            // 10, b = 8 and pushes 2.
            const int b = pop(), a = pop();
            push(operate(op, a, b));
            break;
        }
        default: { // a conversion; anything else is not one, and writes nothing
            // Starts at the operation character itself, which may already be a flag, a digit or
            // the conversion. The top number is only looked at, and popped once printNumber() has
            // accepted the conversion.
            size_t from = at - 1;
            if (printNumber(format, from, depth > 0 ? stack[depth - 1] : 0, out)) {
                (void)pop();
                at = from;
            }
            break;
        }
        }
    }
    return out;
}

} // namespace terminal::terminfo
