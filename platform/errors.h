#pragma once
// The program's errors. Each carries the French message that the error box
// shows; a command that throws one ends at that step.
#include <stdexcept>
#include <string>

class AppError : public std::runtime_error {
public:
    explicit AppError(const std::string& message) : std::runtime_error(message) {}
};

// A dialog text that StrToInt or StrToFloat cannot read.
class ConvertError : public AppError {
public:
    using AppError::AppError;
};

// Errors of the floating-point environment.
class FloatError : public AppError {
public:
    using AppError::AppError;
};

class FloatOverflowError : public FloatError {
public:
    FloatOverflowError() : FloatError("Débordement en virgule flottante") {}
};

class FloatZeroDivideError : public FloatError {
public:
    FloatZeroDivideError() : FloatError("Division par zéro en virgule flottante") {}
};

class FloatInvalidOperationError : public FloatError {
public:
    FloatInvalidOperationError() : FloatError("Opération en virgule flottante incorrecte") {}
};

// A drawing parameter that the engine refuses before drawing anything.
class RangeError : public AppError {
public:
    using AppError::AppError;
};

// A file that cannot be opened for reading; the message names the file.
class FileOpenError : public AppError {
public:
    explicit FileOpenError(const std::string& fileName)
        : AppError("Impossible d'ouvrir le fichier " + fileName) {}
};

// A file that cannot be created or written; the message names the file.
class FileCreateError : public AppError {
public:
    explicit FileCreateError(const std::string& fileName)
        : AppError("Impossible de créer le fichier " + fileName) {}
};

// A fatal error of libjpeg, with its message code.
class JpegError : public AppError {
public:
    explicit JpegError(int code) : AppError("Erreur JPEG #" + std::to_string(code)), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

// A JPEG picture that we refuse to decode although libjpeg could try: too large,
// too many scans, or colours that we cannot show.
class JpegRefusedError : public AppError {
public:
    using AppError::AppError;
};

// A confirmed file name whose extension is neither .jpg nor .jpeg.
class JpegNameError : public AppError {
public:
    explicit JpegNameError(const std::string& fileName)
        : AppError("Le fichier " + fileName + " n'est pas une image JPEG (extensions .jpg ou .jpeg)") {}
};
